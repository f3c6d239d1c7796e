// Splits a document into independently renderable chunks, so an edit re-renders only the chunks it
// touches. A chunk ends where markdown-it's own block parser starts a top-level block after a blank
// line: there no construct (fenced code, maths, a list, raw HTML that runs over blank lines) is open, so
// each chunk parses as it would inside the whole text. Raw HTML that leaves elements open keeps its
// chunk going until they are closed (see rawhtml.js), so the browser nests what follows inside them.
//
// A list or a paragraph of thousands of lines without a blank one would be one chunk, rendered again with
// every key typed in it. Such a block is cut into pieces of a bounded number of lines, each a chunk: a long
// list becomes consecutive lists (each tight or loose by itself; an ordered one only where its items are
// numbered one by one, each piece counting on from its first item), a long paragraph consecutive
// paragraphs (inline markup that runs across a cut ends at it). A piece starts at a top-level item, or at
// a paragraph line that starts with a letter, whose line hashes to a cut (so the cuts before and after an
// edit are where they were) once the chunk holds `pieceLines`, or at the next such line once it holds
// `pieceLinesAtMost`; blocks shorter than that never change.

import { holdsOpen, rawHtml } from './rawhtml.js';

const lineBreaks = /\r\n?|[\u0085\u2028\u2029]/g;
const otherBreaks = /[\r\u0085\u2028\u2029]/;
const firstWindow = 16_384; // characters parsed at first; doubled while no chunk start is certain
// Raw HTML left open holds its chunk together up to this size; beyond it the chunk ends anyway (closing
// the elements there), so one stray "<div>" cannot make every keystroke re-render a whole book.
const openHtmlLimit = 100_000;
const pieceLines = 64;
const pieceLinesAtMost = 1024;
const cutEvery = 64; // one line in this many hashes to a cut
const letter = /^\p{L}/u;

/// A hash of the start of source line `line` of a block parser's state: FNV-1a, whose low bits alone repeat on
/// lines that differ only in numbers, mixed as MurmurHash3 finishes.
function lineHash(state, line) {
    const start = state.bMarks[line];
    const end = Math.min(state.eMarks[line], start + 64);
    let hash = 0x811c9dc5;
    for (let i = start; i < end; i++) hash = Math.imul(hash ^ state.src.charCodeAt(i), 0x01000193);
    hash = Math.imul(hash ^ (hash >>> 16), 0x85ebca6b);
    hash = Math.imul(hash ^ (hash >>> 13), 0xc2b2ae35);
    return (hash ^ (hash >>> 16)) >>> 0;
}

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
    /// { offset, end, line, text, continues }: the chunk covers [offset, end), `text` leaves out its trailing
    /// blank lines, and `continues` says that the next chunk is the next piece of the same block. `stop(position)` is asked at every new chunk start; when it says yes the scan ends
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
            let resume = -1; // the last cut inside the last block, when that block goes on beyond the slice
            // Starts a chunk at `start` (a line of the slice), inside a block when `piece`; the scan's result
            // when it is to stop there.
            const cut = (start, contentEnd, piece) => {
                const position = from + state.bMarks[start];
                const number = fromLine + start;
                const ended = {
                    offset: chunk.offset,
                    end: position,
                    line: chunk.line,
                    text: text.slice(chunk.offset, contentEnd),
                };
                if (piece) ended.continues = true;
                chunks.push(ended);
                if (stop(position)) return { chunks, stop: position, line: number };
                chunk = { offset: position, line: number, contentEnd: position };
                open = null;
                return null;
            };
            while (block !== null) {
                const following = this.nextBlock(state, block.next);
                const position = from + state.bMarks[block.start];
                const number = fromLine + block.start;
                const afterBlank =
                    block.start > 0
                        ? state.isEmpty(block.start - 1)
                        : isBlankLine(text, text.lastIndexOf('\n', position - 2) + 1, position - 1);
                // Without the whole text, the last block may go on beyond the slice: it is parsed again, from its
                // last cut when it has one. Where it starts and where it is cut is known already.
                const complete = following !== null || whole;
                if (
                    number > chunk.line &&
                    afterBlank &&
                    chunk.contentEnd > chunk.offset &&
                    (open === null || position - chunk.offset > openHtmlLimit)
                ) {
                    const stopped = cut(block.start, chunk.contentEnd, false);
                    if (stopped) return stopped;
                }
                const tokensEnd = following?.firstToken ?? state.tokens.length;
                let pieceStart = block.start;
                for (const start of this.pieceStarts(state, block, tokensEnd)) {
                    const lines = fromLine + start - chunk.line;
                    if (lines < pieceLines || (lines < pieceLinesAtMost && lineHash(state, start) % cutEvery !== 0))
                        continue;
                    if (open !== null && from + state.bMarks[start] - chunk.offset <= openHtmlLimit) continue;
                    let last = start - 1;
                    while (last > pieceStart && state.isEmpty(last)) last--;
                    const stopped = cut(start, from + state.eMarks[last], true);
                    if (stopped) return stopped;
                    pieceStart = start;
                }
                if (!complete) {
                    resume = pieceStart > block.start ? pieceStart : -1;
                    break;
                }
                let last = block.next - 1;
                while (last > pieceStart && state.isEmpty(last)) last--;
                chunk.contentEnd = from + state.eMarks[last];
                open = this.openAfter(state.tokens, block.firstToken, tokensEnd, open);
                progress = true;
                block = following;
            }
            if (whole) break;
            if (progress || resume > 0) {
                const restart = resume > 0 ? resume : block.start;
                fromLine += restart;
                from += state.bMarks[restart];
                size = firstWindow;
            } else {
                size *= 2;
            }
        }
        chunks.push({
            offset: chunk.offset,
            end: text.length,
            line: chunk.line,
            text: text.slice(chunk.offset, chunk.contentEnd),
        });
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

    /// The lines inside top-level `block` (whose tokens end before `tokensEnd`) where a piece of it may start:
    /// its list's items, its paragraph's lines that start with a letter; none for other blocks.
    pieceStarts(state, block, tokensEnd) {
        const tokens = state.tokens;
        const first = tokens[block.firstToken];
        const starts = [];
        // A link reference definition makes no token.
        if (block.firstToken >= tokensEnd) return starts;
        if (first.type === 'bullet_list_open' || first.type === 'ordered_list_open') {
            // A piece of an ordered list counts on from the number of its first item, as the whole list does only
            // where the items are numbered one by one ("1." on every item is counted by the whole list alone).
            const ordered = first.type === 'ordered_list_open';
            let previous = NaN;
            for (let i = block.firstToken + 1; i < tokensEnd; i++) {
                const token = tokens[i];
                if (token.type !== 'list_item_open' || token.level !== 1) continue;
                const number = ordered ? Number(token.info) : NaN;
                if (token.map[0] > block.start && (!ordered || number === previous + 1)) starts.push(token.map[0]);
                previous = number;
            }
        } else if (first.type === 'paragraph_open') {
            const end = first.map[1];
            for (let line = block.start + 1; line < end; line++) {
                if (letter.test(state.src.slice(state.bMarks[line], state.bMarks[line] + 2))) starts.push(line);
            }
        }
        return starts;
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
