// Pure helpers that turn what happened in the page into source positions. Offsets and columns are
// UTF-16 code units, which is what JavaScript strings count.

function isHighSurrogate(c) {
    return c >= 0xd800 && c <= 0xdbff;
}
function isLowSurrogate(c) {
    return c >= 0xdc00 && c <= 0xdfff;
}

/// The smallest replacement that turns `before` into `after`, as a patch of the source line where
/// `before` starts at `column`: { offset, before, after }, or null when nothing changed. The
/// changed span never splits a surrogate pair.
export function patchFor(column, before, after) {
    if (before === after) return null;
    const limit = Math.min(before.length, after.length);
    let head = 0;
    while (head < limit && before.charCodeAt(head) === after.charCodeAt(head)) head++;
    if (head > 0 && isHighSurrogate(before.charCodeAt(head - 1))) head--;
    let tail = 0;
    while (
        tail < limit - head &&
        before.charCodeAt(before.length - 1 - tail) === after.charCodeAt(after.length - 1 - tail)
    )
        tail++;
    if (tail > 0 && isLowSurrogate(before.charCodeAt(before.length - tail))) tail--;
    return {
        offset: column + head,
        before: before.slice(head, before.length - tail),
        after: after.slice(head, after.length - tail),
    };
}

/// Where in `source` (one source line) a caret sits that follows the rendered text `rendered` and
/// precedes the rendered character `next`: markup characters that do not render are skipped.
export function sourceColumn(source, rendered, next) {
    let i = 0;
    for (const ch of rendered) {
        const at = source.indexOf(ch, i);
        if (at < 0) return source.length;
        i = at + ch.length;
    }
    if (next) {
        const at = source.indexOf(next, i);
        if (at >= 0) return at;
    }
    return i;
}

/// Removes line breaks the in-place editor may pick up from pasting: a patch spans one line.
export function singleLine(text) {
    return text.replace(/\r\n|[\n\r\u0085\u2028\u2029]/g, ' ');
}
