// Raw HTML written in a document is pasted between the page's own markup, so the browser's parser must
// never read it as closing, hiding or swallowing that markup. Each piece of raw HTML passes through
// rawHtml() with the elements it and the pieces before it left open:
// - end tags that close nothing the document opened are dropped (they would close the page's own blocks);
// - a tag, comment or other markup left unfinished shows as text (it would swallow what follows);
// - elements whose content the parser takes as text (textarea, title, style, script, …) show as text, as
//   GitHub's tag filter has it: otherwise an unclosed one swallows the rest of its block;
// - the attributes the page keeps for itself (source lines, picture paths, controls) are dropped.

const voidElements = new Set([
    'area',
    'base',
    'basefont',
    'bgsound',
    'br',
    'col',
    'embed',
    'frame',
    'hr',
    'img',
    'input',
    'keygen',
    'link',
    'meta',
    'param',
    'source',
    'track',
    'wbr',
]);
// Closed by the parser itself when the next block starts: never kept open on their own.
const optionalEnd = new Set([
    'p',
    'li',
    'dt',
    'dd',
    'rb',
    'rt',
    'rtc',
    'rp',
    'optgroup',
    'option',
    'tr',
    'td',
    'th',
    'thead',
    'tbody',
    'tfoot',
    'colgroup',
    'caption',
    'html',
    'head',
    'body',
]);
const textContent = new Set([
    'title',
    'textarea',
    'style',
    'xmp',
    'iframe',
    'noembed',
    'noframes',
    'script',
    'plaintext',
    'noscript',
]);
const pageAttributes = new Set(['data-line', 'data-span', 'data-path', 'data-qc', 'data-control', 'data-checked']);

const isSpace = (c) => c === 0x20 || c === 0x09 || c === 0x0a || c === 0x0c || c === 0x0d;
const isLetter = (c) => (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a);

/// Reads the tag that starts at `at` (just after "<" or "</"): its name, attributes (with their spans)
/// and where it ends (after ">"), or null when the text ends first.
function readTag(html, at) {
    let i = at;
    while (i < html.length && !isSpace(html.charCodeAt(i)) && html[i] !== '/' && html[i] !== '>') i++;
    const name = html.slice(at, i).toLowerCase();
    const attributes = [];
    let selfClosing = false;
    for (;;) {
        while (i < html.length && (isSpace(html.charCodeAt(i)) || html[i] === '/')) {
            selfClosing = html[i] === '/';
            i++;
        }
        if (i >= html.length) return null;
        if (html[i] === '>') return { name, attributes, selfClosing, end: i + 1 };
        selfClosing = false;
        const start = i;
        i++; // an attribute name may begin with "="
        while (i < html.length && !isSpace(html.charCodeAt(i)) && html[i] !== '/' && html[i] !== '>' && html[i] !== '=')
            i++;
        const attribute = html.slice(start, i).toLowerCase();
        let j = i;
        while (j < html.length && isSpace(html.charCodeAt(j))) j++;
        if (html[j] === '=') {
            j++;
            while (j < html.length && isSpace(html.charCodeAt(j))) j++;
            if (html[j] === '"' || html[j] === "'") {
                const close = html.indexOf(html[j], j + 1);
                if (close < 0) return null;
                j = close + 1;
            } else {
                while (j < html.length && !isSpace(html.charCodeAt(j)) && html[j] !== '>') j++;
            }
            i = j;
        }
        attributes.push({ name: attribute, start, end: i });
    }
}

/// Where markup that is not a tag ("<!--", "<!", "<?", "</" and a non-letter) ends, or -1.
function otherEnd(html, at) {
    if (html.startsWith('<!--', at)) {
        if (html.startsWith('>', at + 4)) return at + 5;
        if (html.startsWith('->', at + 4)) return at + 6;
        const dashes = html.indexOf('--', at + 4);
        for (let i = dashes; i >= 0; i = html.indexOf('--', i + 1)) {
            if (html[i + 2] === '>') return i + 3;
            if (html.startsWith('!>', i + 2)) return i + 4;
        }
        return -1;
    }
    const close = html.indexOf('>', at);
    return close < 0 ? -1 : close + 1;
}

/// `html` made safe to paste between the page's markup. `open` lists the elements left open by the
/// raw HTML before it in the same block (lower-case names, innermost last) and is updated.
export function rawHtml(html, open) {
    let out = '';
    let copied = 0;
    const foreign = () => open.includes('svg') || open.includes('math');
    for (let at = html.indexOf('<'); at >= 0 && at < html.length; at = html.indexOf('<', at)) {
        const closing = html[at + 1] === '/';
        const nameAt = at + (closing ? 2 : 1);
        if (!isLetter(html.charCodeAt(nameAt))) {
            if (!closing && html[at + 1] !== '!' && html[at + 1] !== '?') {
                at++;
                continue; // a "<" the parser reads as text
            }
            const end = otherEnd(html, at);
            if (end < 0) {
                out += html.slice(copied, at) + '&lt;';
                copied = at = at + 1;
                continue;
            }
            at = end;
            continue;
        }
        const tag = readTag(html, nameAt);
        if (tag === null || textContent.has(tag.name)) {
            out += html.slice(copied, at) + '&lt;';
            copied = at = at + 1;
            continue;
        }
        if (closing) {
            const index = open.lastIndexOf(tag.name);
            if (index < 0) {
                out += html.slice(copied, at);
                copied = tag.end;
            } else {
                open.length = index;
            }
        } else {
            const own = tag.attributes.filter((a) => pageAttributes.has(a.name));
            if (own.length > 0) {
                let kept = html.slice(copied, at);
                let from = at;
                for (const attribute of own) {
                    kept += html.slice(from, attribute.start);
                    from = attribute.end;
                }
                out += kept;
                copied = from;
            }
            if (!voidElements.has(tag.name) && !(tag.selfClosing && foreign())) open.push(tag.name);
        }
        at = tag.end;
    }
    return copied === 0 ? html : out + html.slice(copied);
}

/// Whether elements that only an end tag closes are still open.
export function holdsOpen(open) {
    return open.some((name) => !optionalEnd.has(name));
}

/// End tags for what is still open (the parser closes the rest by itself); empties `open`.
export function closeAll(open) {
    const tags = open
        .filter((name) => !optionalEnd.has(name))
        .reverse()
        .map((name) => `</${name}>`)
        .join('');
    open.length = 0;
    return tags;
}
