import { test } from 'node:test';
import assert from 'node:assert/strict';
import { page, secret } from './harness.js';

// Mermaid's own messages are English; the page shows its own words, in the interface's language.
const failing = {
    initialize() {},
    parse(source) {
        if (source.includes('oops'))
            throw new Error("Parse error on line 2:\n...oops\n---^\nExpecting 'SEMI', got 'NODE'");
        throw new Error('No diagram type detected matching given configuration for text: x');
    },
};

async function errorsShown(texts) {
    const { preview, main } = page({ loadMermaid: () => Promise.resolve(failing) });
    if (texts) preview.start(secret, texts);
    preview.render('```mermaid\ngraph TD\n  A-->oops\n```\n\n```mermaid\nx\n```\n', 1);
    await preview.ready();
    return [...main.querySelectorAll('.mermaid-error')].map((error) => error.textContent);
}

test("a diagram's error names its line in the interface's words, never Mermaid's English", async () => {
    assert.deepEqual(await errorsShown(null), [
        'Syntax error on line 2 of the diagram.',
        'The diagram could not be drawn.',
    ]);
    assert.deepEqual(
        await errorsShown({
            diagramError: '다이어그램을 그릴 수 없습니다.',
            diagramErrorOnLine: '다이어그램의 %1번째 줄에 구문 오류가 있습니다.',
        }),
        ['다이어그램의 2번째 줄에 구문 오류가 있습니다.', '다이어그램을 그릴 수 없습니다.'],
    );
});
