// Keeps the page's <main> in step with the source text. The text is split into chunks; after an edit
// only the chunks between the unchanged start and the unchanged end of the text are scanned and
// rendered again, the others keep their DOM nodes (so typing leaves diagrams, maths and the scroll
// position alone) and only move their line numbers when lines were added or removed above them.
// Link reference definitions and footnote numbers are the document's: each chunk knows its own, found
// by markdown-it's parse of it, and the document's set is rebuilt from the chunks whenever one with
// any comes or goes, so the same text always renders the same, whatever its edit history.

import { Chunker, normalize } from './chunks.js';
import { activateControls } from './controls.js';
import { Groups, mayStartGroup } from './groups.js';

const noContext = { references: undefined, referenceKey: '', footnotes: undefined, footnoteKey: '' };
// Footnote labels as markdown-it-footnote reads them while every label counts as defined: so a chunk's
// references are found without knowing the definitions in other chunks.
const everyLabel = () => new Proxy({}, { get: (known, label) => (Object.hasOwn(known, label) ? known[label] : -1) });

/// Renders the whole text as one chunk: what chunked rendering must equal.
const onePiece = {
    scan: (text, offset, line) => ({
        chunks: [{ offset, end: text.length, line, text: text.slice(offset).replace(/(?:\n[ \t]*)+$/, '') }],
        stop: -1,
    }),
};

function commonPrefix(a, b) {
    let low = 0;
    let high = Math.min(a.length, b.length);
    while (low < high) {
        const middle = (low + high + 1) >> 1;
        if (a.startsWith(b.slice(low, middle), low)) low = middle;
        else high = middle - 1;
    }
    return low;
}

function commonSuffix(a, b, limit) {
    let low = 0;
    let high = limit;
    while (low < high) {
        const middle = (low + high + 1) >> 1;
        if (a.endsWith(b.slice(b.length - middle, b.length - low), a.length - low)) low = middle;
        else high = middle - 1;
    }
    return low;
}

/// The number of line breaks in `text` from `from`.
function lineCount(text, from = 0) {
    let count = 0;
    for (let at = text.indexOf('\n', from); at >= 0; at = text.indexOf('\n', at + 1)) count++;
    return count;
}

/// The first index whose record satisfies `test`, for a test that is false then true along the list.
function firstIndex(records, test) {
    let low = 0;
    let high = records.length;
    while (low < high) {
        const middle = (low + high) >> 1;
        if (test(records[middle])) high = middle;
        else low = middle + 1;
    }
    return low;
}

// Chunks far from the screen are not rendered: their groups hold an estimated height until they come near it
// (see groups.js), so the page's cost follows the screen, not the document. The only work that runs by itself
// is splitting the text that a large first rendering left unscanned into chunks, in short slices that the page's
// scheduler runs after edits have been drawn; the whole document is rendered only when asked (renderAll, for
// printing and copying).
const slice = 8; // ms
const batch = 64; // waiting chunks parsed and cleaned together
// A change that made this many chunks and this much text stops scanning there: the rest is scanned later, so a
// paste of megabytes costs the edit what a screenful does.
const largeChange = 65_536;
const partLines = 100; // lines of a large code block laid out together

export class DocumentRenderer {
    /// `schedule(work)` runs work later, after input and painting; without it every chunk is rendered at
    /// once. With it, an update that creates more than `eager` chunks renders the first `eager` at once;
    /// the rest are rendered as their groups come near the screen (or all by renderAll), handing their nodes
    /// to `onCreated`. `whole` renders the text in one piece, always.
    constructor(
        main,
        {
            markdown,
            sanitize,
            nonce,
            eager = 150 /* a few screens */,
            schedule = null,
            onCreated = () => {},
            whole = false,
        },
    ) {
        this.main = main;
        this.markdown = markdown;
        this.chunker = whole ? onePiece : new Chunker(markdown);
        this.sanitize = sanitize;
        this.nonce = nonce;
        this.eager = eager;
        this.schedule = schedule;
        this.onCreated = onCreated;
        this.records = []; // one per chunk, in document order; a waiting chunk's record has no nodes yet
        this.text = '';
        this.context = noContext;
        this.lineCache = null;
        this.waitingFrom = 0; // no record before this index is waiting
        this.scheduled = false;
        this.plainTexts = new Map(); // mark → the text of a large code block, while its chunks are created
        this.plainCount = 0;
        this.groups = new Groups(main, () => this.records, { onNear: (group) => this.renderGroup(group) });
    }

    /// The source line `index` (0-based) of the text last rendered.
    line(index) {
        this.lineCache ??= this.text.split('\n');
        return this.lineCache[index];
    }

    /// Renders `source` and returns the top-level nodes that were created (not kept) by this update.
    /// Runs on every keystroke, so nothing here walks the whole document or allocates per chunk.
    /// `unchanged`, when given, says how much of the start and of the end of a text that has only
    /// "\n" line breaks is known to be as last rendered ({ prefix, suffix }): then the text is neither
    /// normalized nor compared with the old one.
    update(source, unchanged = null) {
        const text = unchanged ? source : normalize(source);
        if (!unchanged && text === this.text && this.records.length > 0) return [];
        const old = this.records;
        const oldText = this.text;
        const delta = text.length - oldText.length;
        if (this.editInsideRest(text, unchanged)) return [];
        // The unchanged start and end of the text, found by halving (each probe one native compare),
        // then the chunks that lie wholly inside them.
        const prefixLength = unchanged && old.length > 0 ? unchanged.prefix : commonPrefix(text, oldText);
        const suffixLength =
            unchanged && old.length > 0
                ? unchanged.suffix
                : commonSuffix(text, oldText, Math.min(text.length, oldText.length) - prefixLength);
        // The first chunk the edit touches (the last one when text was added at the end) and the one before
        // it, which an edit at the chunk's start can join (a list that goes on).
        const prefix = Math.min(
            old.length - 1,
            firstIndex(old, (record) => record.end > prefixLength),
        );
        const from = Math.max(0, prefix - 1);
        const restart = old.length > 0 ? old[from].offset : 0;
        const suffix = Math.max(
            from + 1,
            firstIndex(old, (record) => record.offset >= oldText.length - suffixLength),
        );

        // Scan from the restart until a chunk starts where an unchanged old chunk now starts. A first
        // rendering, or a change of megabytes, that may wait scans only what it renders at once: the rest
        // of the text waits unscanned, unless it holds definitions, which the chunks rendered now may use.
        let next = suffix;
        let scanned = 0;
        let restAt = -1;
        const scan = this.chunker.scan(text, restart, old.length > 0 ? old[from].line : 0, (position) => {
            while (next < old.length && old[next].offset + delta < position) next++;
            if (next < old.length && old[next].offset + delta === position) return true;
            if (!this.schedule || ++scanned < this.eager) return false;
            if (old.length > 0 && position - restart < largeChange) return false;
            if (text.indexOf(']:', position) >= 0 || text.indexOf('[^', position) >= 0) return false;
            restAt = position;
            return true;
        });
        const rest = restAt >= 0 ? this.unscanned(text, restAt, scan.line, lineCount(text, restAt) + 1) : null;
        const keptFrom = scan.stop >= 0 && !rest ? next : old.length;
        const removed = old.slice(from, keptFrom);
        const lineShift = keptFrom < old.length ? scan.line - old[keptFrom].line : 0;

        this.text = text;
        this.lineCache = null;
        const previousContext = this.context;
        const known = new Map(removed.map((record) => [record.text, record.definitions]));
        for (const chunk of scan.chunks) {
            chunk.definitions = known.has(chunk.text) ? known.get(chunk.text) : this.definitionsOf(chunk.text);
        }
        if (removed.some((r) => r.definitions) || scan.chunks.some((c) => c.definitions)) {
            this.context = this.contextOf([...old.slice(0, from), ...scan.chunks, ...old.slice(keptFrom)]);
        }

        // Old chunks that come out of the scan unchanged keep their nodes.
        const reusable = new Map();
        for (const record of removed) {
            const list = reusable.get(record.key);
            if (list) list.push(record);
            else reusable.set(record.key, [record]);
        }
        const created = [];
        const wanted = [];
        const middle = scan.chunks.map((chunk, index) => {
            const key = this.key(chunk);
            const record = reusable.get(key)?.shift();
            if (!record) {
                wanted.push({ chunk, key, index });
                return null;
            }
            record.offset = chunk.offset;
            record.end = chunk.end;
            this.groups.moveTo(record, chunk.line);
            return record;
        });
        const atOnce = this.schedule && wanted.length > this.eager ? wanted.slice(0, this.eager) : wanted;
        const fresh = this.create(atOnce);
        for (let i = 0; i < wanted.length; i++) {
            if (i < atOnce.length) {
                middle[wanted[i].index] = fresh[i];
                created.push(...fresh[i].nodes);
            } else {
                const { chunk, key } = wanted[i];
                middle[wanted[i].index] = {
                    ...chunk,
                    key,
                    mayStart: mayStartGroup(chunk.text),
                    nodes: [],
                    lineElements: [],
                    waiting: true,
                };
            }
        }
        const gone = [];
        for (const list of reusable.values()) {
            for (const record of list) {
                for (const node of record.nodes) node.remove();
                if (record.start) gone.push(record.start);
            }
        }
        for (let i = keptFrom; i < old.length; i++) {
            const record = old[i];
            record.offset += delta;
            record.end += delta;
            if (lineShift !== 0) this.groups.moveTo(record, record.line + lineShift);
        }

        if (rest) middle.push(rest);
        old.splice(from, keptFrom - from, ...middle);
        this.groups.place(from, from + middle.length);
        for (const element of gone) this.groups.drop(element);
        this.waitingFrom = Math.min(this.waitingFrom, from);
        if (rest) this.scanLater();
        // Chunks that wait in groups already on screen are drawn with the edit: no group comes near to ask.
        if (atOnce.length < wanted.length) for (const group of this.groups.nearAndWaiting()) this.renderGroup(group);

        // A change of link definitions or footnote numbers re-renders the chunks that may use them.
        if (
            this.context.referenceKey + this.context.footnoteKey !==
            previousContext.referenceKey + previousContext.footnoteKey
        ) {
            const stale = [];
            for (let i = 0; i < old.length; i++) {
                if (old[i].unscanned) continue;
                const key = this.key(old[i]);
                if (key === old[i].key) continue;
                if (old[i].waiting) old[i].key = key;
                else stale.push({ chunk: old[i], key, index: i });
            }
            const fresh = this.create(stale);
            for (let n = 0; n < stale.length; n++) {
                const i = stale[n].index;
                for (const node of old[i].nodes) node.remove();
                old[i] = this.succeed(old[i], fresh[n]);
                this.groups.place(i, i + 1);
                created.push(...fresh[n].nodes);
            }
        }
        return created;
    }

    /// Renders every chunk that waits, in slices between which edits and drawing go on; settles when none
    /// waits. For printing and copying, which take the whole document.
    renderAll() {
        return new Promise((resolve) => {
            const step = () => {
                const started = performance.now();
                let i = this.firstWaiting();
                while (i < this.records.length && (!this.schedule || performance.now() - started < slice)) {
                    if (this.records[i].unscanned) this.scanRest(i, this.schedule ? started + slice : Infinity);
                    else this.renderRange(i, Math.min(this.records.length, i + batch));
                    i = this.firstWaiting();
                }
                if (i < this.records.length) this.schedule(step);
                else resolve();
            };
            step();
        });
    }

    firstWaiting() {
        let i = this.waitingFrom;
        while (i < this.records.length && !this.records[i].waiting) i++;
        this.waitingFrom = i;
        return i;
    }

    /// The record of text not yet split into chunks: always the last, when there is one.
    rest() {
        const last = this.records.at(-1);
        return last?.unscanned ? last : null;
    }

    scanLater() {
        if (this.scheduled) return;
        this.scheduled = true;
        this.schedule(() => {
            this.scheduled = false;
            const started = performance.now();
            while (this.rest() && performance.now() - started < slice)
                this.scanRest(this.records.length - 1, started + slice);
            if (this.rest()) this.scanLater();
        });
    }

    /// An edit wholly inside the text not yet split into chunks changes only that text and its estimated
    /// size (unless it brings definitions, which the rendered chunks may use); true when it was that.
    editInsideRest(text, unchanged) {
        const rest = this.rest();
        if (!rest || !unchanged || unchanged.prefix < rest.offset) return false;
        const added = text.slice(unchanged.prefix, text.length - unchanged.suffix);
        if (added.includes(']:') || added.includes('[^')) return false;
        const removed = this.text.slice(unchanged.prefix, this.text.length - unchanged.suffix);
        rest.lines += lineCount(added) - lineCount(removed);
        rest.end = text.length;
        this.text = text;
        this.lineCache = null;
        this.groups.place(this.records.length - 1, this.records.length);
        return true;
    }

    /// The record of text from `offset` (a chunk start on `line`, `lines` long) to the end, not yet split into
    /// chunks.
    unscanned(text, offset, line, lines) {
        return {
            key: null,
            offset,
            end: text.length,
            line,
            lines,
            definitions: null,
            nodes: [],
            lineElements: [],
            waiting: true,
            unscanned: true,
        };
    }

    /// Splits the unscanned record at `index` into waiting chunks, until the time `deadline`.
    scanRest(index, deadline = performance.now() + slice) {
        const rest = this.records[index];
        const scan = this.chunker.scan(this.text, rest.offset, rest.line, () => performance.now() > deadline);
        const chunks = scan.chunks.map((chunk) => {
            chunk.definitions = this.definitionsOf(chunk.text);
            return {
                ...chunk,
                key: this.key(chunk),
                mayStart: mayStartGroup(chunk.text),
                nodes: [],
                lineElements: [],
                waiting: true,
            };
        });
        if (scan.stop >= 0)
            chunks.push(this.unscanned(this.text, scan.stop, scan.line, rest.line + rest.lines - scan.line));
        this.records.splice(index, 1, ...chunks);
        this.groups.place(index, index + chunks.length);
        if (rest.start) this.groups.drop(rest.start);
        for (const group of this.groups.nearAndWaiting()) this.renderGroup(group);
    }

    /// Renders the chunks of `group` that wait (splitting text into chunks first when it is text not yet split).
    renderGroup(group) {
        const records = this.records;
        const first = records.findIndex((record) => record.start === group);
        if (first < 0) return;
        if (records[first].unscanned) {
            this.scanRest(first);
            return;
        }
        let end = first + 1;
        while (end < records.length && records[end].group === group) end++;
        this.renderRange(first, end);
        this.groups.freshenGroup(group);
    }

    /// Renders the waiting chunks among records [from, to), unscanned text aside.
    renderRange(from, to) {
        const records = this.records;
        const wanted = [];
        for (let i = from; i < to; i++) {
            if (records[i].waiting && !records[i].unscanned)
                wanted.push({ chunk: records[i], key: records[i].key, index: i });
        }
        if (wanted.length === 0) return;
        const fresh = this.create(wanted);
        const created = [];
        wanted.forEach(({ index }, n) => {
            records[index] = this.succeed(records[index], fresh[n]);
            created.push(...fresh[n].nodes);
        });
        this.groups.place(from, to);
        this.onCreated(created);
    }

    /// The group that holds the blocks of source `line` (the chunk that starts on it or before it), rendering
    /// it and the group after it now when they wait; none while nothing is rendered.
    groupOf(line) {
        const records = this.records;
        const at = () => Math.max(0, firstIndex(records, (record) => record.line > line) - 1);
        let index = at();
        while (records[index]?.unscanned) {
            this.scanRest(index);
            index = at();
        }
        const group = records[index]?.group;
        if (!group) return null;
        this.renderGroup(group);
        let after = index;
        while (after < records.length && records[after].group === group) after++;
        if (after < records.length && !records[after].unscanned) this.renderGroup(records[after].group);
        while (index > 0 && records[index].nodes.length === 0) index--;
        return records[index]?.nodes.length > 0 ? records[index].group : null;
    }

    /// `fresh` takes the place of `record` (the same chunk rendered anew): in its group.
    succeed(record, fresh) {
        fresh.group = record.group;
        fresh.start = record.start;
        return fresh;
    }

    /// What a chunk renders to depends on: its text, whether a piece of the same block follows it (see
    /// record), and the document's definitions it may use.
    key({ text, continues }) {
        let key = continues ? `\u0003${text}` : text;
        if (this.context.referenceKey && text.includes('[')) key += '\u0001' + this.context.referenceKey;
        if (this.context.footnoteKey && text.includes('[^')) key += '\u0002' + this.context.footnoteKey;
        return key;
    }

    /// The link reference definitions and footnotes a chunk defines and refers to, in its order:
    /// { references, notes: { definitions, references } }, or null when it has none.
    definitionsOf(text) {
        const mayDefine = text.includes(']:');
        const mayNote = text.includes('[^');
        if (!mayDefine && !mayNote) return null;
        const env = {};
        let notes = null;
        if (mayNote) {
            env.footnotes = { refs: everyLabel() };
            notes = { definitions: [], references: [] };
            for (const token of this.markdown.parse(text, env)) {
                if (token.type === 'footnote_reference_open') notes.definitions.push(token.meta.label);
                for (const child of token.children ?? []) {
                    if (child.type === 'footnote_ref') notes.references.push(child.meta.label);
                }
            }
            if (notes.definitions.length === 0 && notes.references.length === 0) notes = null;
        } else {
            this.markdown.block.parse(text, this.markdown, env, []);
        }
        const references = env.references && Object.keys(env.references).length > 0 ? env.references : null;
        return references || notes ? { references, notes } : null;
    }

    /// The document's definitions from its chunks (or records), in document order: the first definition
    /// of a label wins; footnotes are numbered by first reference, then unreferenced ones in order.
    contextOf(chunks) {
        const context = { ...noContext };
        let references = null;
        const labels = new Set();
        const referenced = [];
        for (const { definitions } of chunks) {
            if (!definitions) continue;
            for (const [label, value] of Object.entries(definitions.references ?? {})) {
                references ??= Object.create(null);
                if (!(label in references)) references[label] = value;
            }
            if (definitions.notes) {
                for (const label of definitions.notes.definitions) labels.add(label);
                referenced.push(...definitions.notes.references);
            }
        }
        if (references) {
            context.references = references;
            context.referenceKey = JSON.stringify(references);
        }
        if (labels.size > 0) {
            const numbers = new Map();
            for (const label of referenced)
                if (labels.has(label) && !numbers.has(label)) numbers.set(label, numbers.size + 1);
            for (const label of labels) if (!numbers.has(label)) numbers.set(label, numbers.size + 1);
            context.footnotes = numbers;
            context.footnoteKey = JSON.stringify([...numbers]);
        }
        return context;
    }

    /// Records for `wanted` ({ chunk, key } each), in order. Parsing and cleaning cost most per call, so
    /// chunks are parsed and cleaned together, each in a wrapper. Only raw HTML (which needs "<" in the
    /// source) can leave elements open or close a wrapper early: such chunks are parsed on their own.
    create(wanted) {
        const records = new Array(wanted.length);
        const together = [];
        for (let i = 0; i < wanted.length; i++) {
            if (wanted[i].chunk.text.includes('<'))
                records[i] = this.record(wanted[i], this.parse(this.html(wanted[i].chunk)));
            else together.push(i);
        }
        if (together.length > 0) {
            // An array, not the live collection: indexing that after edits inside it walks it again.
            const wrappers = [
                ...this.parse(together.map((i) => `<div>${this.html(wanted[i].chunk)}</div>`).join('')).children,
            ];
            const whole = wrappers.length === together.length;
            together.forEach((i, n) => {
                records[i] = this.record(wanted[i], whole ? wrappers[n] : this.parse(this.html(wanted[i].chunk)));
            });
        }
        this.plainTexts.clear();
        return records;
    }

    html(chunk) {
        if (!chunk.text) return '';
        const env = {
            lines: chunk.text.split('\n'),
            plainText: (text) => {
                const mark = `${this.nonce}-${++this.plainCount}`;
                this.plainTexts.set(mark, text);
                return mark;
            },
        };
        // Each chunk adds its own definitions to a copy: they never leak into the document's set.
        if (this.context.references) env.references = Object.create(this.context.references);
        if (this.context.footnotes) {
            env.footnoteNumbers = this.context.footnotes;
            env.footnotes = { refs: {} };
            for (const label of this.context.footnotes.keys()) env.footnotes.refs[`:${label}`] = -1;
        }
        // Every chunk's last line ends as it would with more text after it.
        return this.markdown.render(`${chunk.text}\n`, env);
    }

    /// Cleaned nodes of `html`, parsed where nothing loads or runs.
    parse(html) {
        const template = this.main.ownerDocument.createElement('template');
        template.innerHTML = this.sanitize(html);
        return template.content;
    }

    /// Puts the text of a large code block into its element, in parts of a bounded number of lines: the engine
    /// lays out only the parts near the screen, so a key typed in the block costs what the screen shows.
    fillPlain(code) {
        const text = this.plainTexts.get(code.getAttribute('data-plain'));
        code.removeAttribute('data-plain');
        if (text === undefined) return;
        const document = code.ownerDocument;
        for (let start = 0; start < text.length;) {
            let end = start;
            let lines = 0;
            while (lines < partLines && end < text.length) {
                const next = text.indexOf('\n', end);
                end = next < 0 ? text.length : next + 1;
                lines += 1;
            }
            const part = document.createElement('span');
            part.className = 'code-part';
            part.style.containIntrinsicSize = `auto ${lines * 1.45}em`;
            part.textContent = text.slice(start, end);
            code.append(part);
            start = end;
        }
    }

    /// The record of a chunk whose nodes are the children of `root`.
    record({ chunk, key }, root) {
        activateControls(root, this.nonce);
        for (const code of root.querySelectorAll('code[data-plain]')) this.fillPlain(code);
        const lineElements = [];
        for (const element of root.querySelectorAll('[data-line]')) {
            const relative = Number(element.getAttribute('data-line'));
            if (!Number.isInteger(relative)) {
                element.removeAttribute('data-line');
                continue;
            }
            element.setAttribute('data-line', String(relative + chunk.line));
            lineElements.push([element, relative]);
        }
        // Whitespace between top-level blocks renders as nothing; leaving it out halves the nodes.
        const nodes = [...root.childNodes].filter((node) => node.nodeType !== 3 || node.data.trim() !== '');
        // The next piece of a long list or paragraph follows this one as its next item or line would.
        if (chunk.continues) nodes.findLast((node) => node.nodeType === 1)?.classList.add('continues');
        return {
            key,
            offset: chunk.offset,
            end: chunk.end,
            line: chunk.line,
            text: chunk.text,
            continues: chunk.continues,
            definitions: chunk.definitions,
            mayStart: mayStartGroup(chunk.text),
            nodes,
            lineElements,
        };
    }
}
