// Pathological documents, shared by bad_input.mjs (Node) and bench_preview_bad_input (the web engine), which runs
// this text in the page with its "export" dropped. Each is { text, at }: `at` is where the benchmark types, in the
// middle of the construct.

// A fenced code block of about `size` characters of JavaScript between two paragraphs.
export function fenceDocument(size) {
    const lines = ['# Code', '', 'Before the fence.', '', '```js'];
    for (let i = 0, length = 0; length < size; i++) {
        const line = `const value${i} = compute(${i}, "text ${i}"); // note ${i}`;
        lines.push(line);
        length += line.length + 1;
    }
    lines.push('```', '', 'After the fence.');
    return typedInMiddle(lines.join('\n'));
}

// A list of `count` items without a blank line between them.
export function listDocument(count) {
    const lines = ['# List', ''];
    for (let i = 0; i < count; i++) lines.push(`- item ${i} with *emphasis* and \`code\``);
    return typedInMiddle(lines.join('\n'));
}

// One paragraph of about `size` characters, in lines of about 80 (as typed with hard line breaks).
export function paragraphDocument(size) {
    const lines = [];
    let line = '';
    for (let i = 0, length = 0; length < size; i++) {
        const word = i % 17 === 0 ? `*word${i}*` : `word${i}`;
        line = line ? `${line} ${word}` : word;
        length += word.length + 1;
        if (line.length >= 80) {
            lines.push(line);
            line = '';
        }
    }
    if (line) lines.push(line);
    return typedInMiddle(`# Paragraph\n\n${lines.join('\n')}`);
}

// Three characters before the end of the line at the middle of the text.
function typedInMiddle(text) {
    const newline = text.indexOf('\n', Math.floor(text.length / 2));
    return { text, at: newline < 0 ? Math.floor(text.length / 2) : newline - 3 };
}

export const badDocuments = {
    'fence 9 KB': () => fenceDocument(9_000),
    'fence 20 KB': () => fenceDocument(20_000),
    'fence 100 KB': () => fenceDocument(100_000),
    'fence 900 KB': () => fenceDocument(900_000),
    'list 10,000 lines': () => listDocument(10_000),
    'list 200,000 lines': () => listDocument(200_000),
    'paragraph 10 MB': () => paragraphDocument(10_000_000),
};
