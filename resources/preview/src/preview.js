// The page's entry points, called by the application: start, render, ready, copyHTML, scroll, image,
// appearance and reply (the answer channel for scripts the application awaits).

import { Bridge } from './bridge.js';
import { standaloneHTML } from './copy.js';
import { Enhancer } from './enhance.js';
import { Interaction } from './interaction.js';
import { createMarkdown } from './markdown.js';
import { DocumentRenderer } from './renderer.js';
import { createSanitizer } from './sanitize.js';

/// `eager` and `schedule` decide how much of a large rendering waits (see DocumentRenderer); by
/// default chunks beyond the first screens are rendered between the page's other tasks. `whole` renders
/// every text in one piece (what the chunked rendering is checked against).
export function createPreview(window, { loadMermaid, eager, schedule = (work) => window.setTimeout(work, 0), whole = false } = {}) {
    const document = window.document;
    const main = document.querySelector('main');
    const nonce = [...window.crypto.getRandomValues(new Uint8Array(16))].map((b) => b.toString(16).padStart(2, '0')).join('');
    const bridge = new Bridge(window);
    const enhancer = new Enhancer(document, bridge, loadMermaid ?? (() => Promise.reject(new Error('no diagrams'))));
    const renderer = new DocumentRenderer(main, {
        markdown: createMarkdown(nonce),
        sanitize: createSanitizer(window, nonce),
        nonce,
        eager,
        schedule,
        whole,
        onCreated: (nodes) => enhancer.enhance(nodes, false),
    });
    const interaction = new Interaction(main, bridge, renderer);
    let lastScroll = null;
    const dark = window.matchMedia?.('(prefers-color-scheme: dark)');
    enhancer.setDark(Boolean(dark?.matches));

    return Object.freeze({
        /// The application's secret for this page, sent with every message; given once, as it loads.
        start(secret) {
            bridge.start(secret);
        },
        render(text, revision) {
            if (typeof text !== 'string' || !Number.isInteger(revision)) throw new TypeError('render(text, revision)');
            bridge.revision = revision;
            enhancer.enhance(renderer.update(text));
            interaction.rendered();
        },
        ready() {
            return renderer.rendered().then(() => enhancer.ready());
        },
        /// The rendered document as standalone HTML (after ready()).
        copyHTML() {
            return standaloneHTML(main);
        },
        scroll(fraction) {
            if (!Number.isFinite(fraction)) return;
            const root = document.documentElement;
            const place = () => {
                const span = Math.max(0, root.scrollHeight - window.innerHeight);
                window.scrollTo(0, Math.min(1, Math.max(0, fraction)) * span);
                return window.scrollY;
            };
            const placed = place();
            lastScroll = fraction;
            // Chunks still waiting make the page longer: the same place is found again once they are
            // in, unless another place was asked for or the reader scrolled meanwhile.
            renderer.rendered().then(() => {
                if (lastScroll === fraction && window.scrollY === placed) place();
            });
        },
        /// Brings the block rendered from the 0-based source `line` into view, once it is rendered.
        scrollToLine(line) {
            if (!Number.isInteger(line)) return;
            const block = () => main.querySelector(`[data-line="${line}"]`);
            if (block()) block().scrollIntoView();
            else renderer.rendered().then(() => block()?.scrollIntoView());
        },
        image(revision, id, url) {
            if (revision === bridge.revision) enhancer.image(id, url);
        },
        appearance(isDark) {
            document.documentElement.classList.toggle('dark', Boolean(isDark));
            document.documentElement.classList.toggle('light', !isDark);
            enhancer.setDark(Boolean(isDark));
        },
        reply(request, ok, value) {
            bridge.reply(request, Boolean(ok), value === undefined ? null : value);
        },
    });
}

export function mermaidLoader(document) {
    let loading = null;
    return () => {
        loading ??= new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = 'mermaid.js';
            script.onload = () => (document.defaultView.mermaid ? resolve(document.defaultView.mermaid) : reject(new Error('mermaid')));
            script.onerror = () => reject(new Error('mermaid'));
            document.head.append(script);
        });
        return loading;
    };
}
