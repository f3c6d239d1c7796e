import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page } from './harness.js';

// A document whose blocks have known heights: a picture and a diagram far taller than their source.
const text = [
    '# Title',
    '',
    'Para one',
    'still para one',
    '',
    '![tall](pic.png)',
    '',
    '```mermaid',
    'graph TD',
    'A --> B',
    '```',
    '',
    'Last para',
].join('\n');
const heights = { 0: 40, 2: 40, 5: 400, 7: 300, 12: 20 }; // px by the block's source line
const gap = 10;

/// A page with `text` rendered and a layout of `heights`, 100 px of window, that scrolls when told to.
function laidOut(options = {}) {
    const shown = page({ schedule: null, ...options });
    const { window, document, main } = shown;
    shown.preview.render(text, 1);
    const tops = new Map();
    let y = 0;
    for (const element of main.querySelectorAll('[data-line]')) {
        const line = Number(element.getAttribute('data-line'));
        tops.set(element, y);
        y += heights[line] + gap;
    }
    const height = y;
    window.HTMLElement.prototype.getBoundingClientRect = function rect() {
        const block = this.matches('[data-line]') ? this : this.querySelector('[data-line]');
        const top = (tops.get(block) ?? 0) - window.scrollY;
        return { top, height: heights[Number(block?.getAttribute('data-line'))] ?? 0 };
    };
    Object.defineProperty(document.documentElement, 'scrollHeight', { get: () => height });
    Object.defineProperty(window, 'innerHeight', { value: 100 });
    window.scrollY = 0;
    window.scrollTo = (x, top) => {
        window.scrollY = top;
        window.dispatchEvent(new window.Event('scroll'));
    };
    return shown;
}

// Tops: title 0, paragraph 50, picture 100, diagram 510, last paragraph 820; the page is 850 px, 750 of them scroll.
const places = [
    // line, within, edge → page position
    ['the top', 0, 0, -1, 0],
    ['a heading', 0, 0, 0, 0],
    ['half way through the heading', 0, 0.5, 0, 12.5],
    ['the second line of a paragraph', 3, 0, 0, 50 + (1 / 3) * 50],
    ['the blank line after it', 4, 0, 0, 50 + (2 / 3) * 50],
    ['inside a tall picture', 5, 0.5, 0, 100 + 0.25 * 410],
    ['inside a diagram', 8, 0, 0, 510 + (1 / 5) * 310],
    ['the last paragraph', 12, 0, 0, 750],
    ['the bottom', 0, 0, 1, 750],
];

test('the source place maps to the block that carries its line, interpolated by line, and to the ends', () => {
    const { preview, window } = laidOut();
    for (const [name, line, within, edge, y] of places) {
        preview.follow(line, within, edge);
        assert.ok(Math.abs(window.scrollY - y) < 0.01, `${name}: ${window.scrollY} for ${y}`);
    }
});

const frame = (window) => new Promise((resolve) => window.requestAnimationFrame(resolve));

test('where the reader scrolled maps back to the same source place', async () => {
    const { window, messages } = laidOut();
    for (const [name, line, within, edge, y] of places.filter(([, , , , y]) => y < 750 || y === 750)) {
        window.dispatchEvent(new window.WheelEvent('wheel'));
        window.scrollTo(0, y);
        await frame(window);
        const sent = messages.filter((m) => m.action === 'scroll').at(-1);
        if (edge < 0 || y === 0) assert.deepEqual(sent, { action: 'scroll', edge: 'top', revision: 1 }, name);
        else if (y >= 750) assert.deepEqual(sent, { action: 'scroll', edge: 'bottom', revision: 1 }, name);
        else
            assert.ok(
                Math.abs(sent.line + sent.within - (line + within)) < 1e-6 && sent.line === line,
                `${name}: ${JSON.stringify(sent)}`,
            );
    }
});

test('only the reader scrolling is reported, and a place sent meanwhile does not move the page', async () => {
    const { preview, window, messages } = laidOut();
    preview.follow(5, 0, 0);
    preview.follow(12, 0, 0);
    await frame(window);
    assert.deepEqual(
        messages.filter((m) => m.action === 'scroll'),
        [],
        'the page never answers a place it was sent',
    );
    window.dispatchEvent(new window.KeyboardEvent('keydown', { key: 'PageUp' }));
    window.scrollTo(0, 100);
    await frame(window);
    assert.deepEqual(
        messages.filter((m) => m.action === 'scroll'),
        [{ action: 'scroll', line: 5, within: 0, revision: 1 }],
    );
    preview.follow(0, 0, -1);
    assert.equal(window.scrollY, 100, 'the reader is scrolling: the place sent is not followed');
    preview.scrollToLine(7);
    assert.equal(window.scrollY, 510, 'a line the reader asked for is shown');
    assert.deepEqual(
        messages.filter((m) => m.action === 'scroll').at(-1),
        { action: 'scroll', line: 7, within: 0, revision: 1 },
        'and reported',
    );
});

test('a narrower or wider page shows the same place', () => {
    const { preview, window } = laidOut();
    preview.follow(8, 0, 0);
    window.scrollY = 0;
    window.dispatchEvent(new window.Event('resize'));
    assert.ok(Math.abs(window.scrollY - (510 + 310 / 5)) < 0.01, String(window.scrollY));
});

test('a place in chunks that still wait is rendered and reached at once', () => {
    const queue = [];
    const { preview, main } = page({ eager: 2, schedule: (work) => queue.push(work) });
    const long = Array.from({ length: 60 }, (_, i) => `Paragraph ${i}.`).join('\n\n');
    preview.render(long, 1);
    assert.equal(main.querySelector('[data-line="100"]'), null, 'waiting');
    preview.follow(100, 0, 0);
    assert.equal(main.querySelector('[data-line="100"]')?.textContent, 'Paragraph 50.', 'rendered for the place');
    while (queue.length > 0) queue.shift()();
    assert.equal(main.querySelectorAll('p').length, 60);
});
