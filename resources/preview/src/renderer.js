// Keeps the page's <main> in step with the source text. The text is split into chunks; a chunk whose
// text (and the document-wide link and footnote context it uses) is unchanged keeps its DOM nodes,
// so typing re-renders one chunk and leaves diagrams, maths and scroll position alone.

import { splitChunks, splitLines } from './chunks.js';
import { activateControls } from './controls.js';

const referenceDefinition = /^ {0,3}\[[^\]]+\]:/m;
const footnoteDefinition = /^ {0,3}\[\^([^\]\s]+)\]:/gm;
const footnoteReference = /\[\^([^\]\s]+)\]/g;

export class DocumentRenderer {
    constructor(main, { markdown, sanitize, nonce }) {
        this.main = main;
        this.markdown = markdown;
        this.sanitize = sanitize;
        this.nonce = nonce;
        this.records = [];
        this.references = new Map(); // chunk text → link reference definitions it holds
        this.text = '';
        this.lines = [];
    }

    /// Renders `text` and returns the top-level nodes that were created (not kept) by this update.
    update(text) {
        const lines = splitLines(text);
        const chunks = splitChunks(lines);
        const context = this.context(text, chunks);
        const available = new Map();
        for (const record of this.records) {
            const list = available.get(record.key);
            if (list) list.push(record); else available.set(record.key, [record]);
        }
        const next = [];
        const created = [];
        for (let i = 0; i < chunks.length; i++) {
            const chunk = chunks[i];
            const key = this.key(chunk.text, context);
            const list = available.get(key);
            let record = list?.shift();
            if (list && list.length === 0) available.delete(key);
            if (!record) {
                const end = i + 1 < chunks.length ? chunks[i + 1].line : lines.length;
                record = this.create(chunk, key, context, lines.slice(chunk.line, end));
                created.push(...record.nodes);
            } else if (record.line !== chunk.line) {
                for (const [element, relative] of record.lineElements) element.setAttribute('data-line', String(relative + chunk.line));
                record.line = chunk.line;
            }
            next.push(record);
        }
        for (const list of available.values()) {
            for (const record of list) for (const node of record.nodes) node.remove();
        }
        let cursor = this.main.firstChild;
        for (const record of next) {
            const nodes = record.nodes;
            if (nodes.length === 0) continue;
            if (nodes[0] === cursor) {
                cursor = nodes[nodes.length - 1].nextSibling;
                continue;
            }
            for (const node of nodes) this.main.insertBefore(node, cursor);
        }
        this.records = next;
        this.text = text;
        this.lines = lines;
        return created;
    }

    key(text, context) {
        let key = text;
        if (context.referenceKey && text.includes('[')) key += '\u0001' + context.referenceKey;
        if (context.footnoteKey && text.includes('[^')) key += '\u0002' + context.footnoteKey;
        return key;
    }

    /// Link reference definitions and footnote numbers are document-wide; chunks that may use them
    /// are keyed by them so a change elsewhere re-renders exactly those chunks.
    context(text, chunks) {
        const context = { references: undefined, referenceKey: '', footnotes: undefined, footnoteKey: '' };
        if (referenceDefinition.test(text)) {
            const references = {};
            const seen = new Map();
            for (const chunk of chunks) {
                if (!referenceDefinition.test(chunk.text)) continue;
                let found = this.references.get(chunk.text);
                if (!found) {
                    const env = {};
                    this.markdown.parse(chunk.text, env);
                    found = env.references ?? {};
                }
                seen.set(chunk.text, found);
                for (const label of Object.keys(found)) {
                    if (!Object.hasOwn(references, label)) references[label] = found[label];
                }
            }
            this.references = seen;
            context.references = references;
            context.referenceKey = JSON.stringify(references);
        }
        if (text.includes('[^')) {
            const labels = new Set();
            for (const m of text.matchAll(footnoteDefinition)) labels.add(m[1]);
            if (labels.size > 0) {
                const numbers = new Map();
                for (const m of text.matchAll(footnoteReference)) {
                    const label = m[1];
                    if (labels.has(label) && !numbers.has(label) && text[m.index + m[0].length] !== ':') {
                        numbers.set(label, numbers.size + 1);
                    }
                }
                for (const label of labels) if (!numbers.has(label)) numbers.set(label, numbers.size + 1);
                context.footnotes = numbers;
                context.footnoteKey = JSON.stringify([...numbers]);
            }
        }
        return context;
    }

    create(chunk, key, context, lines) {
        const env = { lines };
        if (context.references) env.references = context.references;
        if (context.footnotes) {
            env.footnoteNumbers = context.footnotes;
            env.footnotes = { refs: {} };
            for (const label of context.footnotes.keys()) env.footnotes.refs[`:${label}`] = -1;
        }
        const template = this.main.ownerDocument.createElement('template');
        template.innerHTML = this.sanitize(this.markdown.render(chunk.text, env));
        const fragment = template.content;
        activateControls(fragment, this.nonce);
        const lineElements = [];
        for (const element of fragment.querySelectorAll('[data-line]')) {
            const relative = Number(element.getAttribute('data-line'));
            if (!Number.isInteger(relative)) {
                element.removeAttribute('data-line');
                continue;
            }
            element.setAttribute('data-line', String(relative + chunk.line));
            lineElements.push([element, relative]);
        }
        return { key, line: chunk.line, nodes: [...fragment.childNodes], lineElements };
    }
}
