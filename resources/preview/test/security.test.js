import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page } from './harness.js';

const hostile = [
    ['script element', '<script>window.pwned = 1</script>'],
    ['inline handler', '<img src="x.png" onerror="window.pwned = 1">'],
    ['handler on a div', '<div onclick="window.pwned = 1" onmouseover="x()">hover</div>'],
    ['javascript link', '[click](javascript:window.pwned=1)'],
    ['raw javascript link', '<a href="jAvAsCrIpT:window.pwned=1">click</a>'],
    ['entity-encoded javascript link', '<a href="&#106;avascript:alert(1)">click</a>'],
    ['data link', '[data](data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==)'],
    ['raw data link', '<a href="data:text/html,<script>alert(1)</script>">x</a>'],
    ['iframe', '<iframe src="https://example.com"></iframe>'],
    ['object', '<object data="x.swf"></object><embed src="x.swf">'],
    ['form', '<form action="https://example.com"><input name="a"><button>Send</button></form>'],
    ['svg with script', '<svg><script>window.pwned=1</script><a href="javascript:alert(1)"><text>x</text></a></svg>'],
    ['svg handler', '<svg onload="window.pwned=1"><rect width="5" height="5"/></svg>'],
    ['remote css url', '<div style="background: url(https://example.com/track.png)">styled</div>'],
    ['style element', '<style>@import url(https://example.com/x.css); body { display: none }</style>'],
    ['meta refresh', '<meta http-equiv="refresh" content="0;url=https://example.com">'],
    ['base', '<base href="https://example.com/">'],
    ['forged control', '<span data-qc="guess" data-control="task"></span><button class="task-box">x</button>'],
    ['math with link', '$\\href{javascript:alert(1)}{x}$'],
];

test('hostile Markdown renders inert', () => {
    for (const [name, markdown] of hostile) {
        const { preview, main, window } = page();
        preview.render(`Before\n\n${markdown}\n\nAfter`, 1);
        const html = main.innerHTML;
        assert.equal(
            main.querySelectorAll('script, iframe, object, embed, form, input, style, meta, base, button, link').length,
            0,
            `${name}: ${html}`,
        );
        for (const element of main.querySelectorAll('*')) {
            for (const attribute of element.attributes) {
                assert.ok(!/^on/i.test(attribute.name), `${name}: handler ${attribute.name}`);
                if (/href$|src$|action$/i.test(attribute.name)) {
                    assert.ok(
                        !/^\s*(javascript|data:text|vbscript)/i.test(attribute.value),
                        `${name}: ${attribute.name}=${attribute.value}`,
                    );
                }
                if (attribute.name === 'style')
                    assert.ok(!/url\s*\(/i.test(attribute.value), `${name}: ${attribute.value}`);
            }
        }
        assert.equal(window.pwned, undefined, name);
        assert.match(main.textContent, /After/, `${name}: the rest of the document still renders`);
    }
});

test('local pictures are asked of the application, never fetched', () => {
    const { preview, main, messages } = page();
    preview.render('![a](pics/a.png) <img src="b%20c.jpg">', 4);
    const images = [...main.querySelectorAll('img')];
    assert.ok(images.every((image) => !image.hasAttribute('src')));
    const requests = messages.filter((m) => m.action === 'image');
    assert.deepEqual(
        requests.map((m) => [m.path, m.revision]),
        [
            ['pics/a.png', 4],
            ['b%20c.jpg', 4],
        ],
    );

    preview.image(3, requests[0].id, 'data:image/png;base64,AAAA');
    assert.ok(!images[0].hasAttribute('src'), 'an answer for another revision is dropped');
    preview.image(4, requests[0].id, 'data:image/png;base64,AAAA');
    assert.equal(images[0].getAttribute('src'), 'data:image/png;base64,AAAA');
    preview.image(4, requests[1].id, 'javascript:alert(1)');
    assert.ok(!images[1].hasAttribute('src'));

    // The picture still missing is asked for again with the next rendering.
    messages.length = 0;
    preview.render('![a](pics/a.png) <img src="b%20c.jpg">\n\nmore', 5);
    assert.deepEqual(
        messages.filter((m) => m.action === 'image').map((m) => [m.path, m.revision]),
        [['b%20c.jpg', 5]],
    );
});

// Every construct that would load something from elsewhere or fix itself to the window, as the sanitiser
// must leave it: the element
// (selector) with the attributes that load, which must be gone, or kept where a picture may load.
const remote = [
    ['remote picture over http', '<img src="http://tracker.example/p.gif">', 'img', { src: null }],
    ['protocol-relative picture', '<img src="//tracker.example/p.gif">', 'img', { src: null }],
    ['picture over ftp', '![x](ftp://example.org/p.png)', 'img', { src: null }],
    ['Markdown picture over http', '![x](http://example.org/p.png)', 'img', { src: null }],
    [
        'https picture',
        '![badge](https://img.example/b.svg)',
        'img',
        { src: 'https://img.example/b.svg', referrerpolicy: 'no-referrer' },
    ],
    [
        'raw https picture',
        '<img src="HTTPS://img.example/b.png">',
        'img',
        { src: 'HTTPS://img.example/b.png', referrerpolicy: 'no-referrer' },
    ],
    ['inline picture data', '<img src="data:image/png;base64,AA==">', 'img', { src: 'data:image/png;base64,AA==' }],
    ['data that is no picture', '<img src="data:text/html,x">', 'img', { src: null }],
    ['svg image href', '<svg><image href="http://t.example/x.png"/></svg>', 'image', { href: null }],
    [
        'svg image xlink:href',
        '<svg><image xlink:href="https://t.example/x.png"/></svg>',
        'image',
        { 'xlink:href': 'https://t.example/x.png' },
    ],
    ['svg use of a remote file', '<svg><use href="https://t.example/s.svg#a"/></svg>', 'use', null],
    [
        'svg gradient from a remote file',
        '<svg><linearGradient href="https://t.example/s.svg#g"/></svg>',
        'linearGradient',
        { href: null },
    ],
    [
        'svg gradient in the document',
        '<svg><linearGradient xlink:href="#g"/></svg>',
        'linearGradient',
        { 'xlink:href': '#g' },
    ],
    ['svg fill from a remote file', '<svg><rect fill="url(https://t.example/s.svg#p)"/></svg>', 'rect', { fill: null }],
    ['svg filter in the document', '<svg><rect filter="url(#f)"/></svg>', 'rect', { filter: 'url(#f)' }],
    [
        'svg feImage',
        '<svg><filter><feImage href="https://t.example/x.png"/></filter></svg>',
        'feImage',
        { href: 'https://t.example/x.png' },
    ],
    ['css url', '<p class="t" style="background:url(https://t.example/x.png)">x</p>', '.t', { style: null }],
    ['css url escaped', '<p class="t" style="background:u\\72l(https://t.example/x.png)">x</p>', '.t', { style: null }],
    [
        'css url escaped with a space',
        '<p class="t" style="background:\\75 rl(https://t.example/x.png)">x</p>',
        '.t',
        { style: null },
    ],
    [
        'css url split by a comment',
        '<p class="t" style="background:ur/**/l(https://t.example/x.png)">x</p>',
        '.t',
        { style: null },
    ],
    [
        'css image-set',
        '<p class="t" style="background-image:image-set(&quot;https://t.example/x.png&quot; 1x)">x</p>',
        '.t',
        { style: null },
    ],
    [
        'css prefixed image-set',
        '<p class="t" style="background-image:-webkit-image-set(\'https://t.example/x.png\' 1x)">x</p>',
        '.t',
        { style: null },
    ],
    ['css cursor', '<p class="t" style="cursor:url(https://t.example/c.cur), auto">x</p>', '.t', { style: null }],
    ['css import', '<p class="t" style="@import \'https://t.example/x.css\'">x</p>', '.t', { style: null }],
    [
        'plain style',
        '<p class="t" style="color: red; text-align: center">x</p>',
        '.t',
        { style: 'color: red; text-align: center' },
    ],
    [
        'fixed to the window',
        '<p class="t" style="position: fixed; inset: 0; z-index: 9999">x</p>',
        '.t',
        { style: null },
    ],
    ['fixed, escaped', '<p class="t" style="position:f\\69xed">x</p>', '.t', { style: null }],
    ['sticky', '<p class="t" style="position:-webkit-sticky;top:0">x</p>', '.t', { style: null }],
    ['position from a variable', '<p class="t" style="--p: fixed; position: var(--p)">x</p>', '.t', { style: null }],
    [
        'placed in its block',
        '<p class="t" style="position: relative; top: 2px">x</p>',
        '.t',
        { style: 'position: relative; top: 2px' },
    ],
    [
        'table background',
        '<table background="https://t.example/x.png"><tr><td>x</td></tr></table>',
        'table',
        { background: null },
    ],
    [
        'picture sources',
        '<picture><source srcset="https://t.example/x.png"><img src="a.png" srcset="https://t.example/y.png 2x"></picture>',
        'img',
        { srcset: null },
    ],
    ['video poster', '<video poster="https://t.example/x.png"></video>', 'video', null],
    ['link preload', '<link rel="preload" href="https://t.example/x.css">', 'link', null],
    [
        'svg animation of a link',
        '<svg><a><animate attributeName="href" values="https://t.example/"/><text>x</text></a></svg>',
        'animate',
        null,
    ],
];

test('the sanitiser removes what would load from elsewhere or leave its block; https pictures stay', () => {
    for (const [name, markdown, selector, expected] of remote) {
        const { preview, main } = page();
        preview.render(`Before\n\n${markdown}\n\nAfter`, 1);
        const element = main.querySelector(selector);
        if (expected === null) {
            assert.equal(element, null, `${name}: ${main.innerHTML}`);
            continue;
        }
        assert.ok(element, `${name}: ${main.innerHTML}`);
        for (const [attribute, value] of Object.entries(expected)) {
            assert.equal(element.getAttribute(attribute), value, `${name}: ${attribute} in ${main.innerHTML}`);
        }
    }
});

test("the page's policy lets pictures load over https only, and sends no referrer", async () => {
    const { readFile } = await import('node:fs/promises');
    const html = await readFile(new URL('../src/index.html', import.meta.url), 'utf8');
    const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html)[1];
    const directives = Object.fromEntries(
        policy
            .split(';')
            .map((d) => d.trim().split(/\s+/))
            .map(([name, ...values]) => [name, values]),
    );
    assert.deepEqual(directives['img-src'].sort(), ["'self'", 'data:', 'https:']);
    for (const name of ['default-src', 'connect-src', 'media-src', 'object-src', 'frame-src'])
        assert.deepEqual(directives[name], ["'none'"], name);
    assert.deepEqual(
        directives['style-src'].filter((v) => /^https?:|^\*/.test(v)),
        [],
        'styles load from nowhere else',
    );
    assert.match(html, /<meta name="referrer" content="no-referrer">/);
});
