import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blocks, freshHTML, page } from './harness.js';

const withoutPictures = (html) => html.replace(/ id="picture-\d+"/g, '');

/// A random edit session: replacements of random spans by pieces that open and close constructs, with
/// every kind of line break. Each edit is { from, to, text } against the text before it.
function session(seed, start, count) {
    const pieces = [
        'x',
        '\n',
        '\n\n',
        '```',
        '- ',
        '* [ ] ',
        '1. ',
        '$$',
        '<div>',
        '</div>',
        '> ',
        '| a | b |\n|---|---|\n',
        '\r\n',
        '\r',
        '\u2028',
        '[^n]',
        '[^n]: note\n',
        '[r]: /x\n',
        '![p](p.png)',
        '😀',
        '한국어',
        '    ',
        '#',
    ];
    let state = seed;
    const random = (n) => {
        state = (state * 1103515245 + 12345) % 2147483648;
        return state % n;
    };
    const edits = [];
    let text = start;
    for (let i = 0; i < count; i++) {
        const from = random(text.length + 1);
        const to = Math.min(text.length, from + (random(3) === 0 ? random(20) : 0));
        const inserted = random(4) === 0 ? '' : pieces[random(pieces.length)];
        edits.push({ from, to, text: inserted });
        text = text.slice(0, from) + inserted + text.slice(to);
    }
    return edits;
}

const sample = [
    '# Title',
    '',
    'Para with [r] and a note[^n].',
    '',
    '```js',
    'let a = 1;',
    '',
    '```',
    '',
    '- one',
    '- two',
    '',
    '$$',
    'x',
    '$$',
    '',
    '> quote',
    '',
    '| a | b |',
    '|---|---|',
    '| 1 | 2 |',
    '',
    '[^n]: Note.',
    '',
    'Last line',
].join('\n');

test('edits sent alone render exactly what the whole text renders, over random edit sessions', () => {
    for (const [seed, start] of [
        [3, sample],
        [11, sample.replaceAll('\n', '\r\n')],
        [29, ''],
    ]) {
        const edited = page();
        let text = start;
        let revision = 1;
        edited.preview.render(text, revision);
        for (const edit of session(seed, start, 250)) {
            const next = text.slice(0, edit.from) + edit.text + text.slice(edit.to);
            assert.equal(edited.preview.change(revision, edit.from, edit.to, edit.text, revision + 1), true);
            revision += 1;
            text = next;
            assert.equal(
                withoutPictures(edited.main.innerHTML),
                freshHTML(text),
                `seed ${seed}, revision ${revision}: ${JSON.stringify(text)}`,
            );
        }
    }
});

test('a change made against another rendering is refused and changes nothing; the whole text is taken again', () => {
    const { preview, main, messages } = page();
    assert.equal(preview.change(0, 0, 0, 'x', 1), false, 'nothing rendered yet');
    preview.render('One\n\nTwo', 4);
    const before = main.innerHTML;
    const refused = [
        [3, 0, 0, 'x'],
        [5, 0, 0, 'x'],
        [4, 2, 1, 'x'],
        [4, 0, 99, 'x'],
        [4, -1, 0, 'x'],
    ];
    for (const [base, from, to, text] of refused)
        assert.equal(preview.change(base, from, to, text, 6), false, `${base} ${from} ${to}`);
    assert.equal(main.innerHTML, before);
    assert.throws(() => preview.change(4, 0, 0, null, 6), TypeError);
    assert.throws(() => preview.change(4, 0.5, 0, 'x', 6), TypeError);
    preview.render('- [ ] One\n\nTwo!', 6);
    assert.equal(preview.change(6, 15, 15, '?', 7), true);
    assert.equal(blocks(main).at(-1).textContent, 'Two!?');
    main.querySelector('button.task-box').click();
    assert.deepEqual(
        messages.at(-1),
        { action: 'toggle', line: 0, revision: 7 },
        'messages carry the revision of the change',
    );
});

const sections = Array.from(
    { length: 400 },
    (_, i) => `## Part ${i}\n\nText ${i} *here*.\n\n- item ${i}\n- more\n\n> quote ${i}`,
);

test('a long document sits in groups that depend on its text alone, whatever edits made it', () => {
    const start = sections.join('\n\n');
    const edited = page({ schedule: null });
    let text = start;
    let revision = 1;
    edited.preview.render(text, revision);
    const groups = () => [...edited.main.children];
    assert.ok(groups().length > 4, `${groups().length} groups`);
    assert.ok(
        groups().every((group) => group.classList.contains('group') && group.children.length > 0),
        'no empty group',
    );
    // Edits that add and remove chunks and headings near group edges, and lines above everything.
    const edits = session(41, start, 60).map((edit, n) =>
        n % 3 === 0 ? { from: edit.from, to: edit.from, text: '\n\n## Inserted\n\nand text\n\n' } : edit,
    );
    edits.push({ from: 0, to: 2000, text: '' }, { from: 0, to: 0, text: 'Top\n\n\n' });
    for (const [n, edit] of edits.entries()) {
        text = text.slice(0, edit.from) + edit.text + text.slice(edit.to);
        assert.equal(edited.preview.change(revision, edit.from, edit.to, edit.text, revision + 1), true);
        revision += 1;
        if (n % 8 === 0 || n >= edits.length - 2)
            assert.equal(withoutPictures(edited.main.innerHTML), freshHTML(text), `after edit ${n}`);
    }
    assert.ok(
        groups().every((group) => group.children.length > 0),
        'no empty group',
    );
});

test('edits while most of a long document waits to be rendered leave it grouped as a fresh rendering', () => {
    const queue = [];
    const edited = page({ eager: 40, schedule: (work) => queue.push(work) });
    let text = sections.join('\n\n');
    let revision = 1;
    edited.preview.render(text, revision);
    for (const [n, edit] of session(43, text, 40).entries()) {
        text = text.slice(0, edit.from) + edit.text + text.slice(edit.to);
        assert.equal(edited.preview.change(revision, edit.from, edit.to, edit.text, revision + 1), true);
        revision += 1;
        if (n % 10 === 0) queue.shift()?.();
    }
    while (queue.length > 0) queue.shift()();
    assert.equal(withoutPictures(edited.main.innerHTML), freshHTML(text));
});
