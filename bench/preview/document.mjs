// The benchmark document, shared by render.mjs (Node) and bench_preview_page (the web engine), which
// runs this text in the page with its "export" dropped.
// A document of typical Markdown: sections of prose with inline markup, lists, tasks, code, tables.
export function documentOf(size) {
    const parts = [];
    let length = 0;
    for (let i = 0; length < size; i++) {
        const section = [
            `## Section ${i}`,
            '',
            `Paragraph ${i} has *emphasis*, **strong text**, \`code\`, a [link](https://example.org/${i}) and`,
            `a second line with ~~strike~~ and an autolink www.example.com/${i} to keep the parser busy.`,
            '',
            `- item ${i} one`,
            `- item ${i} two with **bold**`,
            `- [ ] task ${i}`,
            `- [x] done ${i}`,
            '',
            '```js',
            `function f${i}(a, b) {`,
            '    return a + b; // sum',
            '}',
            '```',
            '',
            '| Name | Value |',
            '|------|------:|',
            `| row ${i} | ${i * 3} |`,
            '',
            `> A quote in section ${i}, with _emphasis_.`,
            '',
        ].join('\n');
        parts.push(section);
        length += section.length + 1;
    }
    return parts.join('\n').slice(0, size);
}
