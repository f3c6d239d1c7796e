// Splits a document into independently renderable chunks, so an edit re-renders only the chunks it
// touches. A chunk ends where markdown-it's own block parser starts a top-level block after a blank
// line: there no construct (fenced code, maths, a list, raw HTML that runs over blank lines) is open, so
// each chunk parses as it would inside the whole text. Raw HTML that leaves elements open keeps its
// chunk going until they are closed (see rawhtml.js), so the browser nests what follows inside them.

import { holdsOpen, rawHtml } from './rawhtml.js';

const lineBreaks = /\r\n?|[\u0085\u2028\u2029]/g;
const otherBreaks = /[\r\u0085\u2028\u2029]/;
const firstWindow = 16_384; // characters parsed at first; doubled while no chunk start is certain
// Raw HTML left open holds its chunk together up to this size; beyond it the chunk ends anyway (closing
// the elements there), so one stray "<div>" cannot make every keystroke re-render a whole book.
const openHtmlLimit = 100_000;

/// Every line terminator the editor knows (CR LF, CR, NEL, LS, PS) becomes "\n".
export function normalize(text) {
    return otherBreaks.test(text) ? text.replace(lineBreaks, '\n') : text;
}

function isBlankLine(text, start, end) {
    for (let i = start; i < end; i++) {
        const c = text.charCodeAt(i);
        if (c !== 0x20 && c !== 0x09) return false;
    }
    return true;
}

export class Chunker {
    constructor(markdown) {
        this.markdown = markdown;
        this.rules = markdown.block.ruler.getRules('');
    }

    /// Chunks of `text` from `offset` (a chunk start, on source line `line`) onwards, as
    /// { offset, end, line, text }: the chunk covers [offset, end) and `text` leaves out its trailing
    /// blank lines. `stop(position)` is asked at every new chunk start; when it says yes the scan ends
    /// there and returns { chunks, stop: position, line: that position's line }, else { chunks, stop: -1 }.
    scan(text, offset = 0, line = 0, stop = () => false) {
        const chunks = [];
        let chunk = { offset, line, contentEnd: offset };
        let open = null; // elements raw HTML left open in the current chunk
        let from = offset; // where the next parse starts: a top-level block start
        let fromLine = line;
        let size = firstWindow;
        for (;;) {
            const newline = from + size < text.length ? text.indexOf('\n', from + size) : -1;
            const end = newline < 0 ? text.length : newline + 1;
            const whole = end === text.length;
            const state = new this.markdown.block.State(text.slice(from, end), this.markdown, {}, []);
            let block = this.nextBlock(state, 0);
            let progress = false;
            while (block !== null) {
                const following = this.nextBlock(state, block.next);
                // Without the whole text, the last block may go on beyond the slice: it is parsed again.
                if (following === null && !whole) break;
                const position = from + state.bMarks[block.start];
                const number = fromLine + block.start;
                const afterBlank = block.start > 0 ? state.isEmpty(block.start - 1)
                    : isBlankLine(text, text.lastIndexOf('\n', position - 2) + 1, position - 1);
                if (number > chunk.line && afterBlank && chunk.contentEnd > chunk.offset
                    && (open === null || position - chunk.offset > openHtmlLimit)) {
                    chunks.push({ offset: chunk.offset, end: position, line: chunk.line, text: text.slice(chunk.offset, chunk.contentEnd) });
                    if (stop(position)) return { chunks, stop: position, line: number };
                    chunk = { offset: position, line: number, contentEnd: position };
                    open = null;
                }
                let last = block.next - 1;
                while (last > block.start && state.isEmpty(last)) last--;
                chunk.contentEnd = from + state.eMarks[last];
                open = this.openAfter(state.tokens, block.firstToken, following?.firstToken ?? state.tokens.length, open);
                progress = true;
                block = following;
            }
            if (whole) break;
            if (progress) {
                fromLine += block.start;
                from += state.bMarks[block.start];
                size = firstWindow;
            } else {
                size *= 2;
            }
        }
        chunks.push({ offset: chunk.offset, end: text.length, line: chunk.line, text: text.slice(chunk.offset, chunk.contentEnd) });
        return { chunks, stop: -1 };
    }

    /// The top-level block at or after `line`, as markdown-it's block parser finds it: { start, next
    /// (the line after it), firstToken }, or null at the end. Its nested blocks are parsed with it.
    nextBlock(state, line) {
        const start = state.skipEmptyLines(line);
        if (start >= state.lineMax) return null;
        state.line = start;
        const firstToken = state.tokens.length;
        for (const rule of this.rules) {
            if (rule(state, start, state.lineMax, false)) break;
        }
        return { start, next: state.line, firstToken };
    }

    /// The elements left open after the top-level raw HTML among tokens [first, last), given those open
    /// before; null when none holds the chunk open.
    openAfter(tokens, first, last, open) {
        for (let i = first; i < last; i++) {
            const token = tokens[i];
            if (token.type !== 'html_block' || token.level !== 0) continue;
            const elements = open ?? [];
            rawHtml(token.content, elements);
            open = holdsOpen(elements) ? elements : null;
        }
        return open;
    }
}
