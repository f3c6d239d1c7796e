// The page's entry points, called by the application: start, render, change, ready, copyHTML, follow,
// scrollToLine, image, appearance and reply (the answer channel for scripts the application awaits).

import { Bridge } from './bridge.js';
import { standaloneHTML } from './copy.js';
import { Enhancer } from './enhance.js';
import { Interaction } from './interaction.js';
import { createMarkdown } from './markdown.js';
import { DocumentRenderer } from './renderer.js';
import { createSanitizer } from './sanitize.js';
import { Scroller } from './scrolling.js';

const otherBreaks = /[\r\u0085\u2028\u2029]/;

/// `eager` and `schedule` decide how much of a large rendering waits (see DocumentRenderer); by
/// default chunks beyond the first screens are rendered between the page's other tasks. `whole` renders
/// every text in one piece (what the chunked rendering is checked against).
export function createPreview(
    window,
    { loadMermaid, eager, schedule = (work) => window.setTimeout(work, 0), whole = false } = {},
) {
    const document = window.document;
    const main = document.querySelector('main');
    const nonce = [...window.crypto.getRandomValues(new Uint8Array(16))]
        .map((b) => b.toString(16).padStart(2, '0'))
        .join('');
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
    const scroller = new Scroller(window, main, renderer, bridge);
    let source = null; // the text last rendered, as the application sent it
    let plain = false; // whether it breaks lines with "\n" alone
    const show = (text, revision, unchanged) => {
        bridge.revision = revision;
        enhancer.enhance(renderer.update(text, unchanged));
        source = text;
        plain = unchanged !== null || !otherBreaks.test(text);
        interaction.rendered();
    };
    const dark = window.matchMedia?.('(prefers-color-scheme: dark)');
    enhancer.setDark(Boolean(dark?.matches));

    return Object.freeze({
        /// The application's secret for this page, sent with every message; given once, as it loads.
        start(secret) {
            bridge.start(secret);
        },
        render(text, revision) {
            if (typeof text !== 'string' || !Number.isInteger(revision)) throw new TypeError('render(text, revision)');
            show(text, revision, null);
        },
        /// Renders the text of rendering `base` with its units [from, to) replaced by `text`. False, with
        /// nothing changed, when the page does not show `base`: the application then sends the whole text.
        change(base, from, to, text, revision) {
            if (typeof text !== 'string' || ![base, from, to, revision].every(Number.isInteger)) {
                throw new TypeError('change(base, from, to, text, revision)');
            }
            if (source === null || base !== bridge.revision || from < 0 || from > to || to > source.length)
                return false;
            const next = source.slice(0, from) + text + source.slice(to);
            // Only "\n" breaks on both sides: the units of the edit are those of the rendered text.
            const unchanged = plain && !otherBreaks.test(text) ? { prefix: from, suffix: source.length - to } : null;
            show(next, revision, unchanged);
            return true;
        },
        ready() {
            return renderer.rendered().then(() => enhancer.ready());
        },
        /// The rendered document as standalone HTML (after ready()).
        copyHTML() {
            return standaloneHTML(main);
        },
        /// Shows the place of the source at the top of the page (see Scroller).
        follow(line, within, edge) {
            if (!Number.isInteger(line) || !Number.isFinite(within) || ![-1, 0, 1].includes(edge)) return;
            scroller.follow(line, within, edge);
        },
        /// Brings the block rendered from the 0-based source `line` to the top, as the reader asked for it.
        scrollToLine(line) {
            if (Number.isInteger(line)) scroller.showLine(line);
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
            script.onload = () =>
                document.defaultView.mermaid ? resolve(document.defaultView.mermaid) : reject(new Error('mermaid'));
            script.onerror = () => reject(new Error('mermaid'));
            document.head.append(script);
        });
        return loading;
    };
}
