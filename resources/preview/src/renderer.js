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

// While chunks wait they are rendered in short slices, between which the page answers the reader and the
// application and draws: groups far from the screen cost nothing to lay out, so a slice costs the same however
// long the page already is.
const slice = 30; // ms
const batch = 64; // waiting chunks parsed and cleaned together
const restSlice = 2000; // chunks of unscanned text split at a time
const nearby = 8; // chunks before a place the page is sent to that are rendered at once (three times as many after)

export class DocumentRenderer {
    /// `schedule(work)` runs work later, after input and painting; without it every chunk is rendered at
    /// once. With it, an update that creates more than `eager` chunks renders the first `eager` at once
    /// and the rest in slices, in document order, handing their nodes to `onCreated`. `whole` renders
    /// the text in one piece, always.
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
        this.waiters = [];
        this.groups = new Groups(main, () => this.records);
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
        // rendering that may wait scans only what it renders at once: the rest waits unscanned, unless it
        // holds definitions, which the chunks rendered now may use.
        let next = suffix;
        let scanned = 0;
        let restAt = -1;
        const scan = this.chunker.scan(text, restart, old.length > 0 ? old[from].line : 0, (position) => {
            while (next < old.length && old[next].offset + delta < position) next++;
            if (next < old.length && old[next].offset + delta === position) return true;
            if (!this.schedule || old.length > 0 || ++scanned !== this.eager) return false;
            if (text.indexOf(']:', position) >= 0 || text.indexOf('[^', position) >= 0) return false;
            restAt = position;
            return true;
        });
        const rest = restAt >= 0 ? this.unscanned(text, restAt, scan.line) : null;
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
        if (atOnce.length < wanted.length || rest) this.renderLater();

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

    /// Settles once no chunk waits to be rendered.
    rendered() {
        return this.firstWaiting() < this.records.length
            ? new Promise((resolve) => this.waiters.push(resolve))
            : Promise.resolve();
    }

    firstWaiting() {
        let i = this.waitingFrom;
        while (i < this.records.length && !this.records[i].waiting) i++;
        this.waitingFrom = i;
        return i;
    }

    renderLater() {
        if (this.scheduled) return;
        this.scheduled = true;
        this.schedule(() => {
            this.scheduled = false;
            this.renderWaiting();
        });
    }

    /// Renders waiting chunks in document order for a slice of time, then yields.
    renderWaiting() {
        const started = performance.now();
        const records = this.records;
        const created = [];
        let i = this.firstWaiting();
        while (i < records.length && performance.now() - started < slice) {
            if (records[i].unscanned) {
                this.scanRest(i);
                continue;
            }
            let end = i;
            while (end < records.length && end - i < batch && records[end].waiting && !records[end].unscanned) end++;
            const run = records.slice(i, end);
            const fresh = this.create(run.map((record) => ({ chunk: record, key: record.key })));
            for (let n = 0; n < fresh.length; n++) {
                records[i + n] = this.succeed(records[i + n], fresh[n]);
                created.push(...fresh[n].nodes);
            }
            this.groups.place(i, end);
            i = this.firstWaiting();
        }
        if (created.length > 0) this.onCreated(created);
        if (i < records.length) this.renderLater();
        else for (const resolve of this.waiters.splice(0)) resolve();
    }

    /// The record of text from `offset` (a chunk start on `line`) to the end, not yet split into chunks.
    unscanned(text, offset, line) {
        return {
            key: null,
            offset,
            end: text.length,
            line,
            text: text.slice(offset),
            definitions: null,
            nodes: [],
            lineElements: [],
            waiting: true,
            unscanned: true,
        };
    }

    /// Splits the unscanned record at `index` into waiting chunks, a few thousand at a time.
    scanRest(index) {
        const rest = this.records[index];
        let count = 0;
        const scan = this.chunker.scan(this.text, rest.offset, rest.line, () => ++count > restSlice);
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
        if (scan.stop >= 0) chunks.push(this.unscanned(this.text, scan.stop, scan.line));
        this.records.splice(index, 1, ...chunks);
    }

    /// The group that holds the blocks of source `line` (the chunk that starts on it or before it), rendering
    /// that chunk and those around it now when they wait; none while nothing is rendered.
    groupOf(line) {
        const records = this.records;
        const at = () => Math.max(0, firstIndex(records, (record) => record.line > line) - 1);
        let index = at();
        while (records[index]?.unscanned) {
            this.scanRest(index);
            index = at();
        }
        const from = Math.max(0, index - nearby);
        const to = Math.min(records.length, index + nearby * 3);
        const wanted = [];
        for (let i = from; i < to; i++) {
            if (records[i].waiting && !records[i].unscanned)
                wanted.push({ chunk: records[i], key: records[i].key, index: i });
        }
        if (wanted.length > 0) {
            const fresh = this.create(wanted);
            const created = [];
            wanted.forEach(({ index: i }, n) => {
                records[i] = this.succeed(records[i], fresh[n]);
                created.push(...fresh[n].nodes);
            });
            this.groups.place(from, to);
            this.onCreated(created);
        }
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
        return records;
    }

    html(chunk) {
        if (!chunk.text) return '';
        const env = { lines: chunk.text.split('\n') };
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

    /// The record of a chunk whose nodes are the children of `root`.
    record({ chunk, key }, root) {
        activateControls(root, this.nonce);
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
