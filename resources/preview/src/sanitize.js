// Raw HTML in a Markdown file must stay inert: no script, no forms or frames, no links that run code,
// no styles that reach the network, and no forged page controls.

import createDOMPurify from 'dompurify';

const config = {
    FORBID_TAGS: ['style', 'form', 'input', 'button', 'textarea', 'select', 'option', 'iframe', 'frame',
        'frameset', 'object', 'embed', 'link', 'meta', 'base', 'dialog', 'template', 'audio', 'video',
        'source', 'track', 'portal'],
    FORBID_ATTR: ['action', 'formaction', 'srcset', 'ping', 'background', 'poster', 'autofocus', 'tabindex'],
    ADD_TAGS: ['semantics', 'annotation'],
    ADD_ATTR: ['encoding'],
    ALLOW_DATA_ATTR: true,
};
const scheme = /^[a-z][a-z0-9+.-]*:/i;
const unsafeLink = /^(?:javascript|vbscript|data|file):/i;

export function createSanitizer(window, nonce) {
    const purify = createDOMPurify(window);
    purify.addHook('afterSanitizeAttributes', (node) => {
        if (node.hasAttribute('data-qc') && node.getAttribute('data-qc') !== nonce) {
            node.removeAttribute('data-qc');
            node.removeAttribute('data-control');
        }
        const style = node.getAttribute('style');
        if (style && /url\s*\(|@import|expression\s*\(/i.test(style)) node.removeAttribute('style');
        for (const name of ['href', 'xlink:href']) {
            const value = node.getAttribute(name);
            if (value && unsafeLink.test(value.replace(/[\u0000-\u0020]/g, ''))) node.removeAttribute(name);
        }
        if (node.nodeName === 'IMG' || node.nodeName === 'img') {
            // Local pictures come from the application as data URLs; the page never fetches files.
            const src = node.getAttribute('src');
            if (src && !scheme.test(src) && !src.startsWith('//')) {
                node.setAttribute('data-path', src);
                node.removeAttribute('src');
            }
        }
    });
    return (html) => purify.sanitize(html, config);
}
