// Raw HTML in a Markdown file must stay inert: no script, no forms or frames, no links that run code,
// no forged page controls, and nothing that loads from elsewhere. The page's Content-Security-Policy
// refuses remote loads too; the sanitiser removes them first, so that one layer failing is not enough.
// The one exception is a picture over https (badges, screenshots), which loads as a reader expects:
// without a referrer, and without cookies or stored data (the application's web profile keeps none).

import createDOMPurify from 'dompurify';

const config = {
    FORBID_TAGS: [
        'style',
        'form',
        'input',
        'button',
        'textarea',
        'select',
        'option',
        'iframe',
        'frame',
        'frameset',
        'object',
        'embed',
        'link',
        'meta',
        'base',
        'dialog',
        'template',
        'audio',
        'video',
        'source',
        'track',
        'portal',
    ],
    FORBID_ATTR: ['action', 'formaction', 'srcset', 'ping', 'background', 'poster', 'autofocus', 'tabindex'],
    ADD_TAGS: ['semantics', 'annotation'],
    ADD_ATTR: ['encoding'],
    ALLOW_DATA_ATTR: true,
};
const scheme = /^[a-z][a-z0-9+.-]*:/i;
const unsafeLink = /^(?:javascript|vbscript|data|file):/i;
const picture = /^(?:https:|data:image\/)/i;
// CSS that fetches: url() and the functions that take a bare address.
const cssLoads = /(?:url|image|image-set|cross-fade|element|src|expression)\s*\(|@import/i;
const remoteReference = /url\s*\(\s*(?!['"]?\s*#)/i;
// Positions that take an element out of its block to the window (each block is also boxed by the page's
// style; a value from a variable cannot be told apart, so it goes too).
const escapingPosition = /position\s*:\s*(?:-webkit-)?(?:fixed|sticky)|position\s*:\s*var\(/i;

/// CSS text as the browser reads it: comments gone (a conservative reading: "ur/**/l(" counts as url)
/// and escapes ("\72", "\u") replaced by what they stand for.
function decodeCss(text) {
    return text
        .replace(/\/\*[\s\S]*?(?:\*\/|$)/g, '')
        .replace(/\\(?:([0-9a-f]{1,6})(?:\r\n|[ \t\n\r\f])?|([\s\S]))/gi, (match, hex, other) =>
            hex
                ? String.fromCodePoint(Math.min(parseInt(hex, 16), 0x10ffff) || 0xfffd)
                : /[\n\r\f]/.test(other)
                  ? ''
                  : other,
        );
}

function strip(value) {
    // eslint-disable-next-line no-control-regex -- a browser skips controls and spaces in an address
    return value.replace(/[\u0000-\u0020]/g, '');
}

export function createSanitizer(window, nonce) {
    const purify = createDOMPurify(window);
    purify.addHook('afterSanitizeAttributes', (node) => {
        if (node.hasAttribute('data-qc') && node.getAttribute('data-qc') !== nonce) {
            node.removeAttribute('data-qc');
            node.removeAttribute('data-control');
        }
        const style = node.getAttribute('style');
        if (style) {
            const css = decodeCss(style);
            if (cssLoads.test(css) || escapingPosition.test(css)) node.removeAttribute('style');
        }
        const name = node.localName?.toLowerCase();
        const link = name === 'a' || name === 'area';
        for (const attribute of [...node.attributes]) {
            const value = attribute.value;
            if (attribute.name === 'href' || attribute.name === 'xlink:href') {
                const target = strip(value);
                // A link navigates (the page reports it to the application); elsewhere an address loads.
                const kept = link
                    ? !unsafeLink.test(target)
                    : target.startsWith('#') || ((name === 'image' || name === 'feimage') && picture.test(target));
                if (!kept) node.removeAttribute(attribute.name);
            } else if (attribute.name !== 'style' && value.includes('(') && remoteReference.test(decodeCss(value))) {
                node.removeAttribute(attribute.name);
            }
        }
        if (name === 'img') {
            const src = node.getAttribute('src');
            if (src && !scheme.test(src) && !src.startsWith('//')) {
                // Local pictures come from the application as data URLs; the page never fetches files.
                node.setAttribute('data-path', src);
                node.removeAttribute('src');
            } else if (src && !picture.test(strip(src))) {
                node.removeAttribute('src');
            } else if (src && /^https:/i.test(strip(src))) {
                node.setAttribute('referrerpolicy', 'no-referrer');
            }
        }
    });
    purify.setConfig(config);
    return (html) => purify.sanitize(html);
}
