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
        assert.equal(main.querySelectorAll('script, iframe, object, embed, form, input, style, meta, base, button, link').length, 0, `${name}: ${html}`);
        for (const element of main.querySelectorAll('*')) {
            for (const attribute of element.attributes) {
                assert.ok(!/^on/i.test(attribute.name), `${name}: handler ${attribute.name}`);
                if (/href$|src$|action$/i.test(attribute.name)) {
                    assert.ok(!/^\s*(javascript|data:text|vbscript)/i.test(attribute.value), `${name}: ${attribute.name}=${attribute.value}`);
                }
                if (attribute.name === 'style') assert.ok(!/url\s*\(/i.test(attribute.value), `${name}: ${attribute.value}`);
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
    assert.deepEqual(requests.map((m) => [m.path, m.revision]), [['pics/a.png', 4], ['b%20c.jpg', 4]]);

    preview.image(3, requests[0].id, 'data:image/png;base64,AAAA');
    assert.ok(!images[0].hasAttribute('src'), 'an answer for another revision is dropped');
    preview.image(4, requests[0].id, 'data:image/png;base64,AAAA');
    assert.equal(images[0].getAttribute('src'), 'data:image/png;base64,AAAA');
    preview.image(4, requests[1].id, 'javascript:alert(1)');
    assert.ok(!images[1].hasAttribute('src'));

    // The picture still missing is asked for again with the next rendering.
    messages.length = 0;
    preview.render('![a](pics/a.png) <img src="b%20c.jpg">\n\nmore', 5);
    assert.deepEqual(messages.filter((m) => m.action === 'image').map((m) => [m.path, m.revision]), [['b%20c.jpg', 5]]);
});
