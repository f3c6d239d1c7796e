import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blocks, freshHTML, page } from './harness.js';

const list = (count, marker = () => '-') =>
    Array.from({ length: count }, (_, i) => `${marker(i)} item ${i} with *emphasis*`);
const paragraph = (count) =>
    Array.from({ length: count }, (_, i) => `line ${i} of a long paragraph with **bold ${i}** words`);

test('a long list without blank lines becomes consecutive lists of bounded length, each item as in the whole', () => {
    for (const [name, lines, selector] of [
        ['bullets', list(3000), 'ul'],
        ['numbers', list(3000, (i) => `${i + 1}.`), 'ol'],
    ]) {
        const text = `# Title\n\n${lines.join('\n')}\n\nAfter`;
        const { preview, main } = page({ schedule: null });
        preview.render(text, 1);
        const whole = page({ whole: true, schedule: null });
        whole.preview.render(text, 1);
        const lists = [...main.querySelectorAll(selector)];
        assert.ok(lists.length > 3, `${name}: cut into ${lists.length}`);
        assert.ok(
            lists.every((l) => l.children.length <= 1024),
            `${name}: bounded`,
        );
        assert.deepEqual(
            lists.map((l) => l.classList.contains('continues')),
            lists.map((_, i) => i < lists.length - 1),
            `${name}: each piece goes on`,
        );
        assert.deepEqual(
            [...main.querySelectorAll('li')].map((li) => li.outerHTML),
            [...whole.main.querySelectorAll('li')].map((li) => li.outerHTML),
            name,
        );
        if (selector === 'ol') {
            for (const l of lists.slice(1))
                assert.equal(
                    l.getAttribute('start'),
                    l.querySelector('li').textContent.match(/item (\d+)/)[1] * 1 + 1 + '',
                    'numbered on',
                );
        }
        assert.equal(blocks(main).at(-1).textContent, 'After');
    }
});

test('a short list or paragraph stays whole, and so does an ordered list not numbered one by one', () => {
    for (const text of [
        `${list(60).join('\n')}\n\n${paragraph(60).join('\n')}`,
        list(3000, () => '1.').join('\n'),
        list(3000, (i) => `${i * 2}.`).join('\n'),
    ]) {
        assert.equal(
            freshHTML(text, { flat: true }).replace(/>\s+</g, '><'),
            freshHTML(text, { whole: true, flat: true }).replace(/>\s+</g, '><'),
        );
    }
});

test('a long paragraph becomes consecutive paragraphs holding its lines', () => {
    const lines = paragraph(3000);
    const { preview, main } = page({ schedule: null });
    preview.render(lines.join('\n'), 1);
    const paragraphs = [...main.querySelectorAll('p')];
    assert.ok(paragraphs.length > 3);
    assert.ok(paragraphs.every((p) => p.textContent.split('\n').length <= 1024));
    assert.equal(main.querySelectorAll('p.continues').length, paragraphs.length - 1);
    assert.deepEqual(
        paragraphs.flatMap((p) => p.textContent.split('\n')),
        lines.map((l) => l.replaceAll('**', '')),
    );
    assert.equal(main.querySelectorAll('strong').length, 3000);
    assert.deepEqual(
        paragraphs.map((p) => Number(p.getAttribute('data-line'))),
        paragraphs.map((p) => lines.findIndex((l) => l.startsWith(p.textContent.split(' of ')[0] + ' '))),
    );
});

test('a key typed in a long list or paragraph re-renders a piece of it and keeps the rest', () => {
    for (const lines of [list(20_000), paragraph(20_000)]) {
        const { preview, main } = page({ schedule: null });
        const text = lines.join('\n');
        preview.render(text, 1);
        const before = blocks(main);
        const at = text.indexOf('\n', text.length >> 1) - 2;
        preview.change(1, at, at, 'x', 2);
        const after = blocks(main);
        const fresh = after.filter((node) => !before.includes(node));
        assert.ok(fresh.length >= 1 && fresh.length <= 2, `${fresh.length} blocks made anew of ${after.length}`);
        assert.ok(fresh.every((node) => node.textContent.split('\n').length <= 1024));
        assert.equal(main.innerHTML, freshHTML(text.slice(0, at) + 'x' + text.slice(at)));
    }
});

test('after any series of edits to long lists and paragraphs the page equals a fresh rendering of the same text', () => {
    const inserts = [
        'x',
        '\n',
        '\n\n',
        '- ',
        '1. ',
        '  - nested\n',
        '```',
        '*',
        'Word ',
        '\n- new item\n',
        '<div>',
        '> ',
    ];
    let seed = 11;
    const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    const { preview, main } = page({ schedule: null });
    let text = `${list(700).join('\n')}\n\n${paragraph(700).join('\n')}\n\n${list(300, (i) => `${i + 1})`).join('\n')}`;
    preview.render(text, 1);
    for (let revision = 2; revision < 80; revision++) {
        const at = random(text.length + 1);
        if (random(3) === 0) text = text.slice(0, at) + text.slice(Math.min(text.length, at + 1 + random(200)));
        else text = text.slice(0, at) + inserts[random(inserts.length)] + text.slice(at);
        preview.render(text, revision);
        assert.equal(main.innerHTML, freshHTML(text), `after edit ${revision}`);
    }
});
