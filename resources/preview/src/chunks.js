// Splits a document into independently renderable chunks at blank lines that no construct can span,
// so an edit re-renders only the chunk it touches.

const lineBreak = /\r\n|[\n\r\u0085\u2028\u2029]/;
const blank = /^[ \t]*$/;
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

export function splitLines(text) {
    return text.split(lineBreak);
}

// Trailing blank lines are left out, so typing them at the end of a chunk changes nothing rendered.
function chunk(lines, start, end) {
    while (end > start && blank.test(lines[end - 1])) end--;
    return { line: start, text: lines.slice(start, end).join('\n') };
}

/// Returns [{ line, text }] where `line` is the 0-based source line the chunk starts on.
export function splitChunks(lines) {
    const chunks = [];
    let start = 0;
    let fence = null;   // the opening fence run while inside a fenced code block
    let math = false;   // inside a $$ block
    let htmlEnd = null; // the end marker of an open raw HTML block
    for (let i = 0; i < lines.length; i++) {
        const line = lines[i];
        if (fence !== null) {
            const m = fenceClose.exec(line);
            if (m && m[1][0] === fence[0] && m[1].length >= fence.length) fence = null;
            continue;
        }
        if (math) {
            if (line.includes('$$')) math = false;
            continue;
        }
        if (htmlEnd !== null) {
            if (htmlEnd.test(line)) htmlEnd = null;
            continue;
        }
        if (i > start && blank.test(lines[i - 1]) && !blank.test(line)) {
            const c = line.charCodeAt(0);
            if (c !== 0x20 && c !== 0x09 && !listMarker.test(line)) {
                chunks.push(chunk(lines, start, i));
                start = i;
            }
        }
        const f = fenceOpen.exec(line);
        if (f && !(f[1][0] === '`' && f[2].includes('`'))) {
            fence = f[1];
            continue;
        }
        if (mathOpen.test(line)) {
            math = !line.slice(line.indexOf('$$') + 2).includes('$$');
            continue;
        }
        for (const [open, end] of htmlBlocks) {
            if (open.test(line)) {
                if (!end.test(line.slice(line.indexOf('<') + 2))) htmlEnd = end;
                break;
            }
        }
    }
    if (start < lines.length) chunks.push(chunk(lines, start, lines.length));
    return chunks;
}
