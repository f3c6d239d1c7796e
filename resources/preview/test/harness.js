import { JSDOM } from 'jsdom';
import { createPreview } from '../src/preview.js';

/// A page with a fake web channel that records what the page posts; `options` go to createPreview.
export function page(options = {}) {
    const dom = new JSDOM('<!DOCTYPE html><html><body><main></main></body></html>', { pretendToBeVisual: true });
    const { window } = dom;
    const messages = [];
    window.qt = { webChannelTransport: {} };
    window.QWebChannel = function QWebChannel(transport, ready) {
        ready({ objects: { editor: { post: (m) => messages.push(m), reply: () => {} } } });
    };
    const preview = createPreview(window, { loadMermaid: () => Promise.reject(new Error('not in tests')), ...options });
    const main = window.document.querySelector('main');
    return { window, document: window.document, main, preview, messages };
}

export function click(window, element, type = 'click') {
    element.dispatchEvent(new window.MouseEvent(type, { bubbles: true, cancelable: true, detail: type === 'dblclick' ? 2 : 1 }));
}
