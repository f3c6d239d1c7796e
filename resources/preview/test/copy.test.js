import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page } from './harness.js';

test('the copied HTML is standalone: checkboxes with their state, no attributes or controls of the page', () => {
    const { preview, main, messages, window } = page();
    preview.render(
        [
            '# Tasks',
            '',
            '- [x] done',
            '- [ ] open *one*',
            '',
            '```js',
            'let a;',
            '```',
            '',
            '$$',
            'x^2',
            '$$',
            '',
            'Inline $y$ and a note[^n].',
            '',
            '![shown](shown.png) ![missing](missing.png)',
            '',
            '<div data-line="0" id="own">raw <b>html</b></div>',
            '',
            '[back](#tasks)',
            '',
            '```mermaid',
            'graph TD; A-->B',
            '```',
            '',
            '[^n]: The note.',
        ].join('\n'),
        1,
    );
    const shown = messages.find((m) => m.action === 'image' && m.path === 'shown.png');
    preview.image(1, shown.id, 'data:image/png;base64,AA==');
    const html = preview.copyHTML();
    const copy = window.document.createElement('div');
    copy.innerHTML = html;

    assert.deepEqual(
        [...copy.querySelectorAll('li.task-list-item')].map((li) => li.innerHTML.trim()),
        [
            '<input type="checkbox" disabled="" checked=""> done',
            '<input type="checkbox" disabled=""> open <em>one</em>',
        ],
    );
    assert.doesNotMatch(
        html,
        /data-(line|span|path|qc|control|checked)|<button|html-block|has-html|contenteditable|picture-\d/,
    );
    assert.equal(copy.querySelector('pre > code.language-js').textContent, 'let a;\n');
    assert.equal(copy.querySelector('div > b')?.textContent, 'html', 'raw HTML as written');
    assert.equal(copy.querySelectorAll('math').length, 2);
    assert.equal(
        copy.querySelectorAll('.katex-html').length,
        0,
        "MathML alone, without the look that needs KaTeX's styles",
    );
    assert.equal(copy.querySelector('math[display="block"]')?.querySelector('annotation')?.textContent.trim(), 'x^2');
    assert.deepEqual(
        [...copy.querySelectorAll('img')].map((i) => i.getAttribute('src')),
        ['data:image/png;base64,AA==', 'missing.png'],
    );
    assert.deepEqual(
        [...copy.querySelectorAll('[id]')].map((e) => e.id).sort(),
        ['fn-1', 'fnref-1', 'tasks'],
        'ids that links in it use',
    );
    assert.equal(
        copy.querySelector('pre > code.language-mermaid')?.textContent,
        'graph TD; A-->B\n',
        'an undrawn diagram as its source',
    );
    assert.ok(main.querySelector('button.task-box'), 'the page keeps its controls');
});
