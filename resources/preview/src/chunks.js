// Splits a document into independently renderable chunks at blank lines that no construct can span,
// so an edit re-renders only the chunks it touches. The scan works on a text with "\n" line ends and
// can start at any chunk start, which is always outside every multi-line construct.

const lineBreaks = /\r\n?|[\u0085\u2028\u2029]/g;
const otherBreaks = /[\r\u0085\u2028\u2029]/;
const fenceOpen = /^ {0,3}(`{3,}|~{3,})(.*)$/;
const fenceClose = /^ {0,3}(`{3,}|~{3,})[ \t]*$/;
const mathOpen = /^ {0,3}\$\$/;
const listMarker = /^(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/;
// Raw HTML blocks that, unlike other HTML blocks, continue over blank lines until their end marker.
const htmlBlocks = [
    [/^ {0,3}<(?:script|pre|style|textarea)(?:[\s>]|$)/i, /<\/(?:script|pre|style|textarea)>/i],
    [/^ {0,3}<!--/, /-->/],
    [/^ {0,3}<\?/, /\?>/],
    [/^ {0,3}<![A-Za-z]/, />/],
    [/^ {0,3}<!\[CDATA\[/, /\]\]>/],
];

/// Every line terminator the editor knows (CR LF, CR, NEL, LS, PS) becomes "\n".
export function normalize(text) {
    return otherBreaks.test(text) ? text.replace(lineBreaks, '\n') : text;
}

/// Chunks of `text` from `offset` (a chunk start, on source line `line`) onwards, as
/// { offset, end, line, text }: the chunk covers [offset, end) and `text` leaves out its trailing
/// blank lines. `stop(position)` is asked at every new chunk start; when it says yes the scan ends
/// there and returns { chunks, stop: position, line: that position's line }.
export function scanChunks(text, offset = 0, line = 0, stop = () => false) {
    const chunks = [];
    let start = offset;
    let startLine = line;
    let contentEnd = offset; // end of the last non-blank line of the current chunk
    let fence = null;        // the opening fence run while inside a fenced code block
    let math = false;        // inside a $$ block
    let htmlEnd = null;      // the end marker of an open raw HTML block
    let previousBlank = false;
    let position = offset;
    let number = line;
    for (;;) {
        let lineEnd = text.indexOf('\n', position);
        if (lineEnd < 0) lineEnd = text.length;
        let indent = position;
        while (indent < lineEnd && (text.charCodeAt(indent) === 0x20 || text.charCodeAt(indent) === 0x09)) indent++;
        const blank = indent === lineEnd;
        const first = text.charCodeAt(indent);
        const wasBlank = previousBlank;
        previousBlank = blank;
        if (fence !== null) {
            if (indent - position <= 3 && first === fence.charCodeAt(0)) {
                const m = fenceClose.exec(text.slice(position, lineEnd));
                if (m && m[1][0] === fence[0] && m[1].length >= fence.length) fence = null;
            }
        } else if (math) {
            if (text.slice(position, lineEnd).includes('$$')) math = false;
        } else if (htmlEnd !== null) {
            if (htmlEnd.test(text.slice(position, lineEnd))) htmlEnd = null;
        } else if (!blank && indent - position <= 3) {
            if (wasBlank && indent === position && position > start
                && !((first === 0x2d || first === 0x2b || first === 0x2a || (first >= 0x30 && first <= 0x39))
                    && listMarker.test(text.slice(position, Math.min(lineEnd, position + 12))))) {
                chunks.push({ offset: start, end: position, line: startLine, text: text.slice(start, contentEnd) });
                if (stop(position)) return { chunks, stop: position, line: number };
                start = position;
                startLine = number;
            }
            if (first === 0x60 || first === 0x7e) {
                const f = fenceOpen.exec(text.slice(position, lineEnd));
                if (f && !(f[1][0] === '`' && f[2].includes('`'))) fence = f[1];
            } else if (first === 0x24) {
                const content = text.slice(position, lineEnd);
                if (mathOpen.test(content)) math = !content.slice(content.indexOf('$$') + 2).includes('$$');
            } else if (first === 0x3c) {
                const content = text.slice(position, lineEnd);
                for (const [open, end] of htmlBlocks) {
                    if (open.test(content)) {
                        if (!end.test(content.slice(content.indexOf('<') + 2))) htmlEnd = end;
                        break;
                    }
                }
            }
        }
        if (!blank) contentEnd = lineEnd;
        if (lineEnd >= text.length) break;
        position = lineEnd + 1;
        number++;
    }
    chunks.push({ offset: start, end: text.length, line: startLine, text: text.slice(start, contentEnd) });
    return { chunks, stop: -1, line: number };
}
