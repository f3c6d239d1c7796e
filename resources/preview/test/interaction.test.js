import { test } from 'node:test';
import assert from 'node:assert/strict';
import { patchFor, sourceColumn } from '../src/edits.js';
import { click, page, secret } from './harness.js';

test('patches are minimal and never split a surrogate pair', () => {
    const cases = [
        // column, before, after → offset, before, after
        [2, 'Hello world', 'Hello there world', 8, '', 'there '],
        [0, 'abc', 'abc', null],
        [4, 'héllo', 'hallo', 5, 'é', 'a'],
        [0, '한국어 문서', '한국 문서', 2, '어', ''],
        [3, 'a😀b', 'a😁b', 4, '😀', '😁'],
        [0, '😀😀', '😀', 2, '😀', ''],
        [0, 'x😀', 'x😀y', 3, '', 'y'],
        [1, 'abc', '', 1, 'abc', ''],
    ];
    for (const [column, before, after, offset, removed, inserted] of cases) {
        const patch = patchFor(column, before, after);
        if (offset === null) {
            assert.equal(patch, null);
            continue;
        }
        assert.deepEqual(patch, { offset, before: removed, after: inserted }, `${before} → ${after}`);
        const local = patch.offset - column;
        assert.equal(before.slice(0, local) + patch.after + before.slice(local + patch.before.length), after);
    }
});

test('a rendered caret maps to its source column', () => {
    const cases = [
        ['## Title', 'Ti', 't', 5],
        ['Some **bold** text', 'Some bo', 'l', 9],
        ['[link](https://x.org) after', 'link a', 'f', 23],
        ['- item', '', 'i', 2],
        ['plain', 'plain', '', 5],
        ['a 😀 b', 'a 😀', ' ', 4],
    ];
    for (const [source, rendered, next, column] of cases) {
        assert.equal(sourceColumn(source, rendered, next), column, `${source} | ${rendered}`);
    }
});

test('in-place editing posts the exact patch of the source line', () => {
    const { preview, main, messages, window } = page();
    preview.render('Intro\n\n## Héllo 😀 wörld ##\n\n- [ ] task 한국\n  - nested', 7);
    const heading = main.querySelector('h2');
    click(window, heading, 'dblclick');
    const editor = main.querySelector('.in-place');
    assert.equal(editor.textContent, 'Héllo 😀 wörld');
    assert.deepEqual(messages.at(-1), { action: 'focus', interactive: true, revision: 7 });
    editor.textContent = 'Héllo 😁 wörld';
    editor.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    assert.deepEqual(messages.slice(-2), [
        { action: 'focus', interactive: false, revision: 7 },
        { action: 'patch', line: 2, offset: 9, before: '😀', after: '😁', revision: 7 },
    ]);
    assert.equal(main.querySelector('.in-place'), null);
    assert.match(heading.textContent, /😀/, 'the page waits for the application to re-render');

    messages.length = 0;
    const item = main.querySelector('li.task-item');
    click(window, item, 'dblclick');
    const itemEditor = main.querySelector('.in-place');
    assert.equal(itemEditor.textContent, 'task 한국');
    assert.ok(item.querySelector('ul'), 'the nested list stays');
    itemEditor.textContent = 'task 한국어\nnext';
    itemEditor.dispatchEvent(new window.FocusEvent('blur'));
    assert.deepEqual(
        messages.find((m) => m.action === 'patch'),
        { action: 'patch', line: 4, offset: 13, before: '', after: '어 next', revision: 7 },
    );
});

test('blocks that cannot be edited in place ask the editor instead', () => {
    const { preview, main, messages, window } = page();
    preview.render('Two\nlines\n\n```\ncode\n```', 2);
    click(window, main.querySelector('p'), 'dblclick');
    click(window, main.querySelector('pre'), 'dblclick');
    click(window, main.querySelector('button.edit'));
    assert.deepEqual(
        messages.map((m) => [m.action, m.line]),
        [
            ['edit', 0],
            ['edit', 3],
            ['edit', 3],
        ],
    );
});

test('controls and links post their messages', () => {
    const { preview, main, messages, window } = page();
    preview.render(
        'Text\n\n- [ ] first\n- [x] second\n\n```sh\necho hi\n```\n\n[doc](other.md) [web](https://example.org) [note](#fn-1) [top](#the-top)\n\n## The Top!' +
            '\n\n<svg><a xlink:href="https://example.org/svg"><text>in a picture</text></a></svg>',
        9,
    );
    let scrolled = null;
    window.HTMLElement.prototype.scrollIntoView = function scrollIntoView() {
        scrolled = this;
    };
    click(window, main.querySelectorAll('button.task-box')[1]);
    click(window, main.querySelector('button.copy'));
    for (const link of main.querySelectorAll('a')) click(window, link);
    assert.deepEqual(messages, [
        { action: 'toggle', line: 3, revision: 9 },
        { action: 'copy', text: 'echo hi\n', revision: 9 },
        { action: 'link', href: 'other.md', revision: 9 },
        { action: 'link', href: 'https://example.org', revision: 9 },
        { action: 'link', href: 'https://example.org/svg', revision: 9 },
    ]);
    assert.equal(scrolled, main.querySelector('h2'), 'a link to a heading scrolls the page to it');
});

test('a click places the caret in source terms', () => {
    const { preview, main, messages, window, document } = page();
    preview.render('# Head\n\nSome **bold**\nsecond line', 3);
    const bold = main.querySelector('strong').firstChild;
    document.getSelection().collapse(bold, 2);
    click(window, bold.parentElement);
    const second = main.querySelector('p').lastChild;
    document.getSelection().collapse(second, 3);
    click(window, main.querySelector('p'));
    assert.deepEqual(messages, [
        { action: 'cursor', line: 2, column: 9, revision: 3 },
        { action: 'cursor', line: 3, column: 2, revision: 3 },
    ]);
});

test('an in-place edit patches the text where the block has it, not where it first appears in the line', () => {
    const cases = [
        // source line, rendered selector, new text → patch
        ['- [x] x', 'li', 'xZ', { line: 0, offset: 7, before: '', after: 'Z' }],
        ['1. 1', 'li', '1Z', { line: 0, offset: 4, before: '', after: 'Z' }],
        [
            '> > quote > here',
            'blockquote blockquote p',
            'quote > hereZ',
            { line: 0, offset: 16, before: '', after: 'Z' },
        ],
        ['## # ##', 'h2', '#Z', { line: 0, offset: 4, before: '', after: 'Z' }],
    ];
    for (const [source, selector, text, patch] of cases) {
        const { preview, main, messages, window } = page();
        preview.render(source, 1);
        click(window, main.querySelector(selector), 'dblclick');
        const editor = main.querySelector('.in-place');
        assert.ok(editor, source);
        editor.textContent = text;
        editor.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
        const { action, revision, ...sent } = messages.find((m) => m.action === 'patch');
        assert.deepEqual(sent, patch, source);
    }
});

test('messages carry the secret the page got first, and nothing of the page shows it', () => {
    const { preview, main, messages, window, document } = page();
    preview.start('a later secret');
    preview.render('- [ ] task <span id="probe">x</span>', 1);
    click(window, main.querySelector('button.task-box'));
    assert.deepEqual(messages, [{ action: 'toggle', line: 0, revision: 1 }], 'the harness checks the first secret');
    assert.doesNotMatch(document.documentElement.outerHTML, new RegExp(secret));
    assert.ok(
        Object.values(preview).every((value) => typeof value === 'function'),
        'the page object holds no secret',
    );
});
