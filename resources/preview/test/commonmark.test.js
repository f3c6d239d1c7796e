import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { flatHTML, freshHTML, page } from './harness.js';

const { tests: examples } = createRequire(import.meta.url)('commonmark-spec');

/// What can be seen of a rendering: whitespace between tags, which only differs by where the text was
/// cut, and the controls (placeholders in a fresh rendering, buttons on a page) left out.
function visible(html) {
    return html
        .replace(/<button[^>]*>[^<]*<\/button>|<span data-qc="[^"]*"[^>]*><\/span>/g, '')
        .replace(/ id="picture-\d+"/g, '')
        .replace(/>\s+</g, '><')
        .trim();
}

test('every CommonMark example renders in chunks as in one piece', () => {
    for (const { markdown, number } of examples) {
        assert.equal(
            visible(freshHTML(markdown, { flat: true })),
            visible(freshHTML(markdown, { whole: true, flat: true })),
            `example ${number}: ${JSON.stringify(markdown)}`,
        );
    }
});

test('every CommonMark example of several chunks typed one character at a time equals a fresh rendering', () => {
    const typed = page();
    let revision = 0;
    // Only text with a blank line can make more than one chunk.
    for (const { markdown, number } of examples.filter((e) => /\n[ \t]*\n/.test(e.markdown))) {
        for (let length = 0; length <= markdown.length; length++)
            typed.preview.render(markdown.slice(0, length), ++revision);
        assert.equal(
            visible(typed.main.innerHTML),
            visible(freshHTML(markdown)),
            `example ${number}: ${JSON.stringify(markdown)}`,
        );
    }
});

test('the whole suite as one document renders in chunks as in one piece, and so after taking examples out', () => {
    const parts = examples.map((e) => e.markdown);
    const { preview, main } = page();
    preview.render(parts.join('\n\n'), 1);
    assert.equal(visible(flatHTML(main)), visible(freshHTML(parts.join('\n\n'), { whole: true, flat: true })));
    // One example out at a time, each an incremental edit of the page.
    for (let i = 0; i < parts.length; i += 59) {
        const text = [...parts.slice(0, i), ...parts.slice(i + 1)].join('\n\n');
        preview.render(text, i + 2);
        assert.equal(
            visible(flatHTML(main)),
            visible(freshHTML(text, { whole: true, flat: true })),
            `without example ${examples[i].number}`,
        );
    }
});
