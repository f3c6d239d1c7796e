// From render(text, revision) called to the page's DOM updated, after a one-character edit in the
// middle of a large document, against markdown-it's own full render of the same document.
// Run on demand: node bench/preview/render.mjs   (after scripts/install-dependencies)
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const page = resolve(root, 'resources/preview');
const require = createRequire(resolve(page, 'package.json'));
const { JSDOM } = require('jsdom');
const MarkdownIt = require('markdown-it');
const { createPreview } = await import(pathToFileURL(resolve(page, 'src/preview.js')));
const { createMarkdown } = await import(pathToFileURL(resolve(page, 'src/markdown.js')));
import { documentOf } from './document.mjs';

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function measure(size, budget, rounds) {
    const text = documentOf(size);
    const dom = new JSDOM('<!DOCTYPE html><html><body><main></main></body></html>');
    const preview = createPreview(dom.window);
    let revision = 1;
    preview.render(text, revision);

    // The edit point: inside the paragraph nearest the middle.
    const at = text.indexOf('Paragraph', Math.floor(text.length / 2)) + 12;
    const edited = text.slice(0, at) + 'x' + text.slice(at);
    const incremental = [];
    for (let i = 0; i < rounds; i++) {
        const next = i % 2 === 0 ? edited : text;
        const start = performance.now();
        preview.render(next, ++revision);
        incremental.push(performance.now() - start);
    }

    const configured = createMarkdown('bench');
    const plain = new MarkdownIt({ html: true, linkify: true });
    const full = [];
    const plainFull = [];
    for (let i = 0; i < rounds; i++) {
        const source = i % 2 === 0 ? edited : text;
        let start = performance.now();
        configured.render(source, {});
        full.push(performance.now() - start);
        start = performance.now();
        plain.render(source);
        plainFull.push(performance.now() - start);
    }
    const ours = median(incremental);
    const theirs = median(full);
    const verdict = ours <= budget && ours < theirs ? 'ok' : 'OVER';
    console.log(`${String(size).padStart(9)} chars: render → DOM ${ours.toFixed(2)} ms (budget ${budget} ms) | `
        + `markdown-it full render ${theirs.toFixed(2)} ms (plain markdown-it ${median(plainFull).toFixed(2)} ms) | `
        + `ratio ${(ours / theirs).toFixed(3)} | ${verdict}`);
    return verdict === 'ok';
}

const results = [measure(150_000, 16, 41), measure(1_000_000, 60, 21)];
process.exitCode = results.every(Boolean) ? 0 : 1;
