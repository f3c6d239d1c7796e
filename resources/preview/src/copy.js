// The rendered document as standalone HTML, for Copy Rendered HTML: what a reader sees, without the
// page's own attributes, wrappers and controls, so it reads the same pasted anywhere.

const pageAttributes = [
    'data-line',
    'data-span',
    'data-path',
    'data-qc',
    'data-control',
    'data-checked',
    'referrerpolicy',
    'contenteditable',
];
const pageClasses = ['html-block', 'has-html', 'in-place', 'drawn', 'failed'];

function unwrap(element) {
    element.replaceWith(...element.childNodes);
}

export function standaloneHTML(main) {
    const content = main.cloneNode(true);
    const document = main.ownerDocument;
    for (const group of content.querySelectorAll(':scope > .group')) unwrap(group);

    // Task boxes become the checkboxes of plain HTML, showing their state, in items classed as GitHub
    // classes them.
    for (const item of content.querySelectorAll('li.task-item')) item.classList.replace('task-item', 'task-list-item');
    for (const box of content.querySelectorAll('button.task-box')) {
        const input = document.createElement('input');
        input.setAttribute('type', 'checkbox');
        input.setAttribute('disabled', '');
        if (box.getAttribute('aria-checked') === 'true') input.setAttribute('checked', '');
        box.replaceWith(input, document.createTextNode(' '));
    }
    for (const control of content.querySelectorAll('button')) control.remove();

    // A diagram is its picture, or its source while it has none.
    for (const diagram of content.querySelectorAll('.mermaid')) {
        const svg = diagram.querySelector('.mermaid-diagram svg');
        if (svg) {
            diagram.replaceWith(svg);
        } else {
            const pre = document.createElement('pre');
            const code = pre.appendChild(document.createElement('code'));
            code.className = 'language-mermaid';
            code.textContent = diagram.querySelector('.mermaid-source')?.textContent ?? '';
            diagram.replaceWith(pre);
        }
    }
    // Maths as MathML, which browsers draw without KaTeX's style sheet.
    for (const formula of content.querySelectorAll('.katex')) {
        const math = formula.querySelector('.katex-mathml math');
        if (!math) continue;
        if (formula.closest('.katex-display')) math.setAttribute('display', 'block');
        (formula.closest('.katex-display') ?? formula).replaceWith(math);
    }
    for (const wrapper of content.querySelectorAll('.code-block, .math-block, .html-block, p.katex-block'))
        unwrap(wrapper);

    // A picture the application never sent keeps its path; the page's numbering of pictures goes.
    for (const image of content.querySelectorAll('img[data-path]')) {
        if (!image.hasAttribute('src')) image.setAttribute('src', image.getAttribute('data-path'));
    }
    const targets = new Set(
        [...content.querySelectorAll('a[href^="#"]')].map((a) => decodeURIComponent(a.getAttribute('href').slice(1))),
    );
    for (const element of content.querySelectorAll('[id]')) {
        if (!targets.has(element.id) && !element.closest('svg')) element.removeAttribute('id');
    }
    for (const element of content.querySelectorAll('*')) {
        for (const name of pageAttributes) element.removeAttribute(name);
        if (element.classList.length > 0) {
            element.classList.remove(...pageClasses);
            if (element.classList.length === 0) element.removeAttribute('class');
        }
    }
    return content.innerHTML;
}
