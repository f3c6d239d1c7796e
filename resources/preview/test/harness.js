import { JSDOM } from 'jsdom';
import { createMarkdown } from '../src/markdown.js';
import { createPreview } from '../src/preview.js';
import { DocumentRenderer } from '../src/renderer.js';
import { createSanitizer } from '../src/sanitize.js';

export const secret = 'the page secret';

/// A page with a fake web channel that records what the page posts (without the page's secret, which
/// every message must carry); `options` go to createPreview.
export function page(options = {}) {
    const dom = new JSDOM('<!DOCTYPE html><html><body><main></main></body></html>', { pretendToBeVisual: true });
    const { window } = dom;
    const messages = [];
    window.qt = { webChannelTransport: {} };
    window.QWebChannel = function QWebChannel(transport, ready) {
        const post = ({ secret: sent, ...message }) => {
            if (sent !== secret) throw new Error(`a message without the page's secret: ${JSON.stringify(message)}`);
            messages.push(message);
        };
        ready({ objects: { editor: { post, reply: () => {} } } });
    };
    const preview = createPreview(window, { loadMermaid: () => Promise.reject(new Error('not in tests')), ...options });
    preview.start(secret);
    const main = window.document.querySelector('main');
    return { window, document: window.document, main, preview, messages };
}

export function click(window, element, type = 'click') {
    element.dispatchEvent(
        new window.MouseEvent(type, { bubbles: true, cancelable: true, detail: type === 'dblclick' ? 2 : 1 }),
    );
}

/// The page's blocks in order, as if no group held them.
export function blocks(main) {
    return [...main.children].flatMap((child) => (child.classList.contains('group') ? [...child.children] : [child]));
}

/// The page's HTML without its groups.
export function flatHTML(main) {
    const copy = main.cloneNode(true);
    for (const group of copy.querySelectorAll(':scope > .group')) group.replaceWith(...group.childNodes);
    return copy.innerHTML;
}

let shared = null;

/// The HTML a page that never rendered anything before makes of `text` (`whole`: in one piece, `flat`:
/// without its groups); cheaper than a new page, for tests that compare many renderings.
export function freshHTML(text, { whole = false, flat = false } = {}) {
    if (!shared) {
        const { window } = new JSDOM('<!DOCTYPE html><html><body></body></html>');
        shared = { window, markdown: createMarkdown('fresh'), sanitize: createSanitizer(window, 'fresh') };
    }
    const main = shared.window.document.createElement('main');
    new DocumentRenderer(main, { markdown: shared.markdown, sanitize: shared.sanitize, nonce: 'fresh', whole }).update(
        text,
    );
    return flat ? flatHTML(main) : main.innerHTML;
}
