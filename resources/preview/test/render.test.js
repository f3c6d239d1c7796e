import { test } from 'node:test';
import assert from 'node:assert/strict';
import { provideCanParse } from '../src/canparse.js';
import { blocks, flatHTML, freshHTML, page } from './harness.js';

test('every block carries its 0-based source line', () => {
    const { preview, main } = page();
    preview.render(
        [
            '# Title',
            '',
            'Para one',
            'still para',
            '',
            '- a',
            '- [x] b',
            '',
            '```js',
            'x',
            '',
            'y',
            '```',
            '',
            '> quote',
            '',
            '| a | b |',
            '|---|---|',
            '| 1 | 2 |',
            '',
            '$$',
            'x^2',
            '$$',
            '',
            '---',
        ].join('\n'),
        1,
    );
    const cases = [
        ['h1', 0],
        ['p', 2],
        ['ul', 5],
        ['li:nth-child(2)', 6],
        ['.code-block', 8],
        ['blockquote', 14],
        ['table', 16],
        ['tbody tr', 18],
        ['.math-block', 20],
        ['hr', 24],
    ];
    for (const [selector, line] of cases) {
        assert.equal(main.querySelector(selector)?.getAttribute('data-line'), String(line), selector);
    }
    assert.equal(main.querySelectorAll('.code-block').length, 1, 'a fence with blank lines stays one block');
});

test('line terminators of every kind count as lines', () => {
    const { preview, main } = page();
    preview.render('a\r\n\r\nb\u2028\u2028c\r\rd', 1);
    assert.deepEqual(
        [...main.querySelectorAll('p')].map((p) => p.getAttribute('data-line')),
        ['0', '2', '4', '6'],
    );
});

test('an edit re-renders only its chunk and keeps the other nodes', () => {
    const { preview, main } = page();
    const paragraphs = Array.from({ length: 50 }, (_, i) => `Paragraph ${i} with *emphasis*.`);
    preview.render(paragraphs.join('\n\n'), 1);
    const before = blocks(main);
    paragraphs[25] = 'Paragraph 25 with *emphasis*!';
    preview.render(paragraphs.join('\n\n'), 2);
    const after = blocks(main);
    assert.equal(after.length, 50);
    for (let i = 0; i < 50; i++) {
        if (i === 25) assert.notEqual(after[i], before[i]);
        else assert.equal(after[i], before[i], `paragraph ${i} kept`);
    }
    assert.match(after[25].textContent, /emphasis!/);

    // A line inserted above shifts the lines of the kept blocks below it.
    paragraphs.splice(10, 0, 'New');
    preview.render(paragraphs.join('\n\n'), 3);
    assert.equal(blocks(main)[11], before[10]);
    assert.equal(blocks(main)[11].getAttribute('data-line'), '22');
    assert.equal(blocks(main)[50].getAttribute('data-line'), '100');
});

test('raw HTML holds the Markdown it encloses, and closes nothing of the page', () => {
    const { preview, main } = page();
    preview.render(
        [
            'Para one',
            '',
            '<details>',
            '<summary>More **here**</summary>',
            '',
            'Hidden *text*',
            '',
            '</details>',
            '',
            'Para two </div></p></li> still',
            '',
            '<div class="open">',
            '',
            'Para three',
            '',
            '<section>unclosed',
            '',
            'Para four',
        ].join('\n'),
        1,
    );
    const details = main.querySelector('details');
    assert.equal(details.querySelector('summary').textContent, 'More **here**');
    assert.equal(details.querySelector('p')?.textContent, 'Hidden text', 'the Markdown is inside the details');
    assert.ok(!details.hasAttribute('open'), 'closed until opened');
    assert.deepEqual(
        blocks(main).map((e) => `${e.tagName.toLowerCase()}:${e.getAttribute('data-line')}`),
        ['p:0', 'div:2', 'p:9', 'div:11'],
    );
    assert.equal(
        main.querySelector('p[data-line="9"]').textContent,
        'Para two  still',
        'end tags that close nothing are dropped',
    );
    assert.equal(
        main.querySelector('div.open section p')?.textContent,
        'Para four',
        'elements left open hold the rest',
    );
});

test('raw HTML that would swallow what follows shows as text', () => {
    for (const markdown of [
        'An inline <textarea> here',
        'A <title>title',
        '<div>\n<style>',
        'A <noscript> and',
        'Open <!-- comment',
        'Open <span title="quote',
        '<plaintext>',
    ]) {
        for (const whole of [false, true]) {
            const { preview, main } = page({ whole });
            preview.render(
                `${markdown}\n**bold** [^n] and more\n\n- [ ] task\n\n\`\`\`\ncode\n\`\`\`\n\nAfter\n\n[^n]: Note.`,
                1,
            );
            assert.doesNotMatch(
                main.textContent,
                /data-qc|data-control|data-line|class=|<\/(p|div|span|li)>/,
                markdown,
            );
            assert.ok(main.querySelector('button.task-box') && main.querySelector('.code-block'), markdown);
            if (!markdown.startsWith('<')) assert.ok(main.querySelector('p > strong'), markdown);
            assert.match(blocks(main).at(-1).textContent, /Note/, markdown);
        }
    }
});

test("source lines and spans are the page's own, never the document's", () => {
    const { preview, main } = page();
    preview.render(
        'Intro\n\n<div data-line="0" data-span="0,5" data-path="x.png"><p data-line="0">raw</p></div>\n\n<img src="a.png" data-path="../secret.png">',
        1,
    );
    const raw = main.querySelector('div.html-block div');
    assert.deepEqual(raw.getAttributeNames(), []);
    assert.equal(raw.querySelector('p').getAttributeNames().length, 0);
    assert.equal(main.querySelector('img').dataset.path, 'a.png');
});

test("link reference definitions are markdown-it's own and do not depend on the edit history", () => {
    const definitions =
        'See [a] here\n\n> [a]: /quote\n\n[b]: /top\n\nAnd [b], [x\\]y] and [list]\n\n- [list]: /in-list\n\n[x\\]y]: /escaped';
    const { preview, main } = page();
    preview.render(definitions, 1);
    const hrefs = () => [...main.querySelectorAll('a')].map((a) => `${a.textContent}=${a.getAttribute('href')}`);
    const expected = ['a=/quote', 'b=/top', 'x]y=/escaped', 'list=/in-list'];
    assert.deepEqual(hrefs(), expected);
    preview.render(definitions.replace('[b]: /top', '[b]: /topx'), 2);
    preview.render(definitions, 3);
    assert.deepEqual(hrefs(), expected, 'typing a character and undoing it changes nothing');
    preview.render(definitions.replace('> [a]: /quote', '> [a]: /quote\n> more'), 4);
    preview.render(definitions.replace('> [a]: /quote', ''), 5);
    assert.deepEqual(hrefs().slice(0, 1), ['b=/top'], 'a definition removed is gone');
    assert.equal(main.querySelector('p').textContent, 'See [a] here');
});

test('fenced code is found where markdown-it finds it', () => {
    const after = '\n\nBetween\n\n```\nnext one\n\nnext two\n```\n\nLast';
    for (const markdown of [
        '- ```sh\n  echo 1\n\n  echo 2\n  ```', // opened on a list marker line
        '- item\n\n  ```\n  code\n\n  more\n     ```', // closed at four spaces inside the list
        '<div>\n```\n</div>', // a fence line inside an HTML block
        '$$a$$ b\n\nc\n$$', // maths opened with text after it
    ]) {
        const { preview, main } = page();
        preview.render(markdown + after, 1);
        const code = [...main.querySelectorAll('.code-block code')].map((c) => c.textContent);
        assert.equal(code.at(-1), 'next one\n\nnext two\n', markdown);
        assert.equal(blocks(main).at(-1).textContent, 'Last', markdown);
        assert.equal(
            flatHTML(main).replace(/>\s+</g, '><'),
            freshHTML(markdown + after, { whole: true, flat: true }).replace(/>\s+</g, '><'),
            markdown,
        );
    }
});

test("footnotes are numbered from markdown-it's parse", () => {
    const { preview, main } = page();
    preview.render(
        [
            'Text[^b] and[^a].',
            '',
            '```',
            '[^x]: in code',
            '```',
            '',
            '<div>',
            '[^y]: in HTML',
            '</div>',
            '',
            '> Lazy',
            '[^z]: a lazy line',
            '',
            'Para',
            '    [^w]: continued',
            '',
            '> [^a]: Nested in a quote.',
            '',
            '[^b]: Top.',
        ].join('\n'),
        1,
    );
    assert.deepEqual(
        [...main.querySelectorAll('.footnote-ref a')].map((a) => a.textContent),
        ['1', '2'],
    );
    assert.deepEqual(
        [...main.querySelectorAll('.footnote')].map((f) => f.textContent.trim()),
        ['2Nested in a quote.', '1Top.'],
    );
});

test("a fence's label is read with its escapes", () => {
    const { preview, main } = page();
    preview.render('```foo\\+bar\nx\n```', 1);
    assert.ok(main.querySelector('code.language-foo\\+bar'));
});

test('links and footnotes resolve across chunks', () => {
    const { preview, main } = page();
    preview.render(
        'See [the site][site] and a note[^n].\n\nMore[^m].\n\n[^m]: Second.\n\n[^n]: First.\n\n[site]: https://example.org',
        1,
    );
    assert.equal(main.querySelector('p a').getAttribute('href'), 'https://example.org');
    assert.deepEqual(
        [...main.querySelectorAll('.footnote-ref a')].map((a) => a.textContent),
        ['1', '2'],
    );
    assert.equal(main.querySelector('#fn-1').getAttribute('data-line'), '6');

    // Changing the definition re-renders the paragraph that uses it.
    preview.render(
        'See [the site][site] and a note[^n].\n\nMore[^m].\n\n[^m]: Second.\n\n[^n]: First.\n\n[site]: https://example.net',
        2,
    );
    assert.equal(main.querySelector('p a').getAttribute('href'), 'https://example.net');
});

test('tasks, alerts, maths and highlighted code render', () => {
    const { preview, main } = page();
    preview.render(
        '- [ ] open\n- [x] done\n\n> [!WARNING]\n> Careful\n\nInline $a^2$ maths.\n\n```python\ndef f(): pass\n```\n\n~~gone~~ www.example.com',
        1,
    );
    const boxes = [...main.querySelectorAll('li.task-item > button.task-box')];
    assert.deepEqual(
        boxes.map((b) => b.getAttribute('aria-checked')),
        ['false', 'true'],
    );
    assert.equal(main.querySelector('li.task-item').textContent, 'open');
    assert.ok(main.querySelector('.markdown-alert-warning[data-line="3"]'));
    assert.ok(main.querySelector('p .katex'));
    assert.ok(main.querySelector('.code-block code.language-python .hljs-keyword'));
    assert.ok(main.querySelector('s, del'));
    assert.equal(main.querySelector('a[href="http://www.example.com"]')?.textContent, 'www.example.com');
});

test('after any series of edits the page equals a fresh rendering of the same text, and that one in one piece', () => {
    const sample = [
        '# Title',
        '',
        'Para with [ref] and a note[^a].',
        '',
        '```js',
        'let a = 1;',
        '',
        'let b = 2;',
        '```',
        '',
        '- one',
        '',
        '- two',
        '  continued',
        '',
        '<!--',
        'hidden',
        '',
        'still hidden -->',
        '',
        '$$',
        'x',
        '',
        'y',
        '$$',
        '',
        '> quote',
        '',
        '| a | b |',
        '|---|---|',
        '| 1 | 2 |',
        '',
        '[ref]: https://example.org',
        '',
        '[^a]: Note.',
        '',
        '<details>',
        '<summary>More</summary>',
        '',
        'Inside *it*',
        '',
        '</details>',
        '',
        '- ```sh',
        '  echo',
        '',
        '  ```',
        '',
        '    indented code',
        '',
        'Last line',
    ].join('\n');
    const inserts = [
        'x',
        '\n',
        '\n\n',
        '```',
        '- ',
        '<!--',
        '-->',
        '$$',
        '$$a$$ b',
        '[^a]',
        '[ref]: https://example.net\n',
        '  ',
        '#',
        '\r\n',
        '<div>',
        '</div>',
        '<details>\n',
        '</details>',
        '> [ref]: /quote\n',
        '- ```',
        '1. ',
        '<textarea>',
        '[^b]: x\n',
    ];
    let seed = 7;
    const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    const { preview, main } = page();
    let text = sample;
    preview.render(text, 1);
    for (let revision = 2; revision < 300; revision++) {
        const at = random(text.length + 1);
        if (random(3) === 0) {
            text = text.slice(0, at) + text.slice(Math.min(text.length, at + 1 + random(12)));
        } else {
            text = text.slice(0, at) + inserts[random(inserts.length)] + text.slice(at);
        }
        preview.render(text, revision);
        const fresh = freshHTML(text);
        assert.equal(
            main.innerHTML.replace(/ id="picture-\d+"/g, ''),
            fresh,
            `after edit ${revision}: ${JSON.stringify(text)}`,
        );
        if (revision % 4 === 0) {
            assert.equal(
                freshHTML(text, { flat: true }).replace(/>\s+</g, '><'),
                freshHTML(text, { whole: true, flat: true }).replace(/>\s+</g, '><'),
                `in one piece: ${JSON.stringify(text)}`,
            );
        }
    }
});

test('a large rendering shows its first chunks at once and the rest in slices, edits included', async () => {
    const queue = [];
    const { preview, main, messages } = page({ eager: 3, schedule: (work) => queue.push(work) });
    const sections = Array.from(
        { length: 40 },
        (_, i) => `## Part ${i}\n\nText ${i} with a note[^n].\n\n![p](p${i}.png)`,
    );
    let text = `${sections.join('\n\n')}\n\n[^n]: The note.`;
    preview.render(text, 1);
    assert.equal(blocks(main).length, 3, 'the first three chunks at once');
    assert.equal(main.querySelectorAll('h2').length, 1);
    let settled = false;
    preview.ready().then(() => {
        settled = true;
    });
    const answerPictures = async (revision) => {
        for (const m of messages.filter((m) => m.action === 'image'))
            preview.image(revision, m.id, 'data:image/png;base64,AA==');
        await new Promise((resolve) => setTimeout(resolve, 0));
    };
    await answerPictures(1);
    assert.ok(!settled, 'not ready while chunks wait');

    // Edits while chunks wait: one at the top, one among the waiting chunks, one to the shared note.
    text = text.replace('Text 0 ', 'Text zero ');
    preview.render(text, 2);
    text = text.replace('Text 30 ', 'Text thirty ');
    preview.render(text, 3);
    queue.shift()();
    text = text.replace('[^n]: The note.', '[^n]: The note.\n\n[^m]: Another.').replace('Text 1 ', 'Text 1[^m] ');
    preview.render(text, 4);
    while (queue.length > 0) queue.shift()();
    await answerPictures(4);
    assert.ok(settled, 'ready once nothing waits');

    const fresh = page();
    fresh.preview.render(text, 4);
    const withoutPictures = (html) => html.replace(/ id="picture-\d+"| src="data:[^"]*"/g, '');
    assert.equal(withoutPictures(main.innerHTML), withoutPictures(fresh.main.innerHTML));
    const asked = messages.filter((m) => m.action === 'image').map((m) => m.path);
    assert.equal(new Set(asked).size, 40, 'every picture asked for');
    assert.ok(asked.length < 80, `waiting chunks ask only for their own pictures (${asked.length} asks)`);
});

test('typing a fence swallows the chunks after it until it is closed', () => {
    const { preview, main } = page();
    preview.render('Intro\n\nAfter one\n\nAfter two', 1);
    preview.render('Intro\n```\n\nAfter one\n\nAfter two', 2);
    assert.equal(main.querySelectorAll('p').length, 1);
    assert.match(main.querySelector('pre').textContent, /After one\n\nAfter two/);
    preview.render('Intro\n```\n\nAfter one\n```\n\nAfter two', 3);
    assert.deepEqual(
        [...main.querySelectorAll('p')].map((p) => [p.textContent, p.getAttribute('data-line')]),
        [
            ['Intro', '0'],
            ['After two', '6'],
        ],
    );
});

test('URL.canParse is provided where the engine lacks it, as Mermaid needs it', () => {
    class OldURL extends URL {}
    Object.defineProperty(OldURL, 'canParse', { value: undefined, writable: true });
    provideCanParse(OldURL);
    const cases = [
        ['https://example.org/a', undefined, true],
        ['not a url', undefined, false],
        ['b', 'https://example.org/a', true],
        ['b', 'nope', false],
    ];
    for (const [url, base, expected] of cases) assert.equal(OldURL.canParse(url, base), expected, url);
});

test('a large first rendering scans only what it shows at once; edits before the rest is scanned are kept', () => {
    const queue = [];
    const { preview, main } = page({ eager: 3, schedule: (work) => queue.push(work) });
    const sections = Array.from({ length: 30 }, (_, i) => `## Part ${i}\n\nText ${i}.\n\n- item ${i}`);
    let text = sections.join('\n\n');
    preview.render(text, 1);
    assert.equal(blocks(main).length, 3);
    text = text.replace('Text 20.', 'Text twenty.').replace('Text 1.', 'Text one.');
    preview.render(text, 2);
    text = text.replace('- item 25', '- item 25\n\n```\nopen fence');
    preview.render(text, 3);
    while (queue.length > 0) queue.shift()();
    assert.equal(main.innerHTML, freshHTML(text));
    assert.match(blocks(main).at(-1).textContent, /^open fence\n[\s\S]*## Part 29/);
});

test('a fence too large to colour on every key shows its text plain; smaller ones keep their colours', async () => {
    const { highlightLimit } = await import('../src/markdown.js');
    const line = 'const tag = "<script>alert(1)</script>"; // &amp; stays text\n';
    const code = (size) => line.repeat(Math.ceil(size / line.length)).slice(0, size - 1) + '\n';
    for (const [size, coloured] of [
        [line.length, true],
        [highlightLimit, true],
        [highlightLimit + 1, false],
        [highlightLimit * 40, false],
    ]) {
        const { preview, main } = page();
        const body = code(size);
        preview.render(`Before\n\n\`\`\`js\n${body}\`\`\`\n\nAfter`, 1);
        const element = main.querySelector('.code-block code.hljs.language-js');
        assert.equal(element.textContent, body, `${size}: the text is the fence's, whole`);
        assert.equal(Boolean(element.querySelector('.hljs-keyword')), coloured, `${size} characters`);
        if (!coloured) assert.equal(element.children.length, 0, `${size}: one text node, nothing parsed from it`);
        assert.equal(main.querySelectorAll('script').length, 0);
        assert.deepEqual(
            [...main.querySelectorAll('p')].map((p) => p.textContent),
            ['Before', 'After'],
        );
    }
});
