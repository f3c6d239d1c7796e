// What the reader does in the page, reported to the application: task boxes, in-place edits of one
// source line, carets, links and the block buttons. The page never edits the source itself.

import { patchFor, singleLine, sourceColumn } from './edits.js';

const inPlaceTags = new Set(['P', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'LI']);
const blockTags = new Set(['UL', 'OL', 'P', 'DIV', 'PRE', 'BLOCKQUOTE', 'TABLE', 'HR', 'DL', 'SECTION']);
const fence = /^[ \t]*(?:`{3,}|~{3,})/;
// Links of HTML and of SVG (diagrams name their target with xlink:href).
const links = 'a[href], a[*|href]';
const xlink = 'http://www.w3.org/1999/xlink';

function elementOf(node) {
    return node?.nodeType === 1 ? node : (node?.parentElement ?? null);
}

export class Interaction {
    constructor(main, bridge, renderer) {
        this.main = main;
        this.document = main.ownerDocument;
        this.bridge = bridge;
        this.renderer = renderer;
        this.editing = null;
        this.document.addEventListener('click', (event) => this.click(event));
        this.document.addEventListener('auxclick', (event) => {
            if (elementOf(event.target)?.closest(links)) event.preventDefault();
        });
        main.addEventListener('dblclick', (event) => this.doubleClick(event));
    }

    /// After a rendering: an in-place editor whose block was re-rendered is gone.
    rendered() {
        if (this.editing && !this.editing.editor.isConnected) this.finish();
    }

    /// The source line of the block that holds `element`: its lines are written first when they wait.
    lineOf(element) {
        this.renderer.groups.freshenAround(element);
        return Number(element?.closest('[data-line]')?.getAttribute('data-line'));
    }

    click(event) {
        const target = elementOf(event.target);
        if (!target) return;
        const link = target.closest(links);
        if (link) {
            event.preventDefault();
            const href = link.getAttribute('href') ?? link.getAttributeNS(xlink, 'href');
            if (href.startsWith('#')) {
                this.document.getElementById(decodeURIComponent(href.slice(1)))?.scrollIntoView();
            } else {
                this.bridge.post('link', { href });
            }
            return;
        }
        if (!this.main.contains(target) && target !== this.document.body && target !== this.document.documentElement)
            return;
        const button = target.closest('button');
        if (button) {
            event.preventDefault();
            this.press(button);
            return;
        }
        if (this.editing?.editor.contains(target)) return;
        this.reportCaret(event, target);
    }

    press(button) {
        const line = this.lineOf(button);
        if (!Number.isInteger(line)) return;
        if (button.classList.contains('task-box')) {
            this.bridge.post('toggle', { line });
        } else if (button.classList.contains('copy')) {
            const code = button.closest('.code-block')?.querySelector('pre code');
            this.bridge.post('copy', { text: code?.textContent ?? '' });
        } else if (button.classList.contains('edit')) {
            this.bridge.post('edit', { line });
        }
    }

    reportCaret(event, target) {
        const last = this.main.lastElementChild?.lastElementChild;
        if (!this.main.contains(target) || target === this.main || target.parentElement === this.main) {
            if (!last || event.clientY > last.getBoundingClientRect().bottom) this.bridge.post('cursor', { end: true });
            return;
        }
        const selection = this.document.getSelection();
        const node = selection?.focusNode;
        if (!node || !this.main.contains(node)) return;
        const block = elementOf(node).closest('[data-line]');
        if (!block) return;
        const range = this.document.createRange();
        range.setStart(block, 0);
        range.setEnd(node, selection.focusOffset);
        const rendered = range.toString().split('\n');
        const partial = rendered[rendered.length - 1];
        const start = this.lineOf(block);
        let line = start + rendered.length - 1;
        if (block.classList.contains('code-block') && fence.test(this.renderer.line(start) ?? '')) line += 1;
        const source = this.renderer.line(line);
        if (source === undefined) return;
        const next = node.nodeType === 3 ? String.fromCodePoint(node.data.codePointAt(selection.focusOffset) ?? 0) : '';
        const column = sourceColumn(source, partial, next === '\0' ? '' : next);
        this.bridge.post('cursor', { line, column });
    }

    doubleClick(event) {
        const target = elementOf(event.target);
        if (!target || this.editing || target.closest('button, a')) return;
        const block = target.closest('[data-line]');
        if (!block) return;
        const holder = target.closest('[data-span]');
        if (holder && inPlaceTags.has(holder.tagName) && this.begin(holder)) {
            event.preventDefault();
            return;
        }
        this.bridge.post('edit', { line: this.lineOf(block) });
    }

    /// Opens an in-place editor over the text of a block that is one source line.
    begin(holder) {
        const line = this.lineOf(holder);
        const [column, length] = holder.getAttribute('data-span').split(',').map(Number);
        const source = this.renderer.line(line);
        if (source === undefined || !Number.isInteger(column) || !Number.isInteger(length)) return false;
        const before = source.slice(column, column + length);
        const inline = [...holder.childNodes].filter(
            (n) => !(n.nodeType === 1 && (n.tagName === 'BUTTON' || blockTags.has(n.tagName))),
        );
        const editor = this.document.createElement('span');
        editor.className = 'in-place';
        editor.setAttribute('contenteditable', 'plaintext-only');
        editor.textContent = before;
        const anchor =
            inline[0] ?? [...holder.childNodes].find((n) => n.nodeType === 1 && blockTags.has(n.tagName)) ?? null;
        holder.insertBefore(editor, anchor);
        for (const node of inline) node.remove();
        this.editing = { holder, editor, inline, line, column, before };
        editor.addEventListener('keydown', (event) => {
            event.stopPropagation();
            if (event.key === 'Enter') {
                event.preventDefault();
                this.commit();
            } else if (event.key === 'Escape') {
                event.preventDefault();
                this.finish();
            }
        });
        editor.addEventListener('blur', () => this.commit());
        editor.focus();
        const selection = this.document.getSelection();
        selection?.selectAllChildren(editor);
        selection?.collapseToEnd();
        this.bridge.post('focus', { interactive: true });
        return true;
    }

    commit() {
        const editing = this.editing;
        if (!editing) return;
        const patch = patchFor(editing.column, editing.before, singleLine(editing.editor.textContent));
        this.finish();
        // The line may have moved under a newer rendering; the patch goes only when its text is
        // still where it was, stamped with the revision that shows it.
        const source = this.renderer.line(editing.line) ?? '';
        if (patch && source.slice(editing.column, editing.column + editing.before.length) === editing.before) {
            this.bridge.post('patch', { line: editing.line, ...patch });
        }
    }

    finish() {
        const editing = this.editing;
        if (!editing) return;
        this.editing = null;
        if (editing.editor.isConnected) editing.editor.replaceWith(...editing.inline);
        this.bridge.post('focus', { interactive: false });
    }
}
