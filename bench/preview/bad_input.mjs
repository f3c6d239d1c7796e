// One keystroke's render → DOM time on the pathological documents of bad_documents.mjs, under Node (jsdom, much
// slower than the engine at building nodes: bench_preview_bad_input times the same in the engine).
// Run on demand: node bench/preview/bad_input.mjs [words of case names…]   (after scripts/install-dependencies)
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';
import { badDocuments } from './bad_documents.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const page = resolve(root, 'resources/preview');
const require = createRequire(resolve(page, 'package.json'));
const { JSDOM } = require('jsdom');
const { createPreview } = await import(pathToFileURL(resolve(page, 'src/preview.js')));

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// Keystrokes as the application sends them: a change of one character, typed at `at` and on.
function measure(name, { text, at }, rounds) {
    const dom = new JSDOM('<!DOCTYPE html><html><body><main></main></body></html>');
    // Everything at once: no chunk waits, so the first rendering is the whole cost.
    const preview = createPreview(dom.window, { schedule: null });
    let started = performance.now();
    preview.render(text, 1);
    const first = performance.now() - started;
    const keys = [];
    for (let revision = 1; revision <= rounds; revision++) {
        started = performance.now();
        preview.change(revision, at, at, 'x', revision + 1);
        keys.push(performance.now() - started);
        at++;
    }
    const size = `${(text.length / 1e6).toFixed(2)} M chars`;
    console.log(`${name.padEnd(20)} ${size.padStart(14)}: first render ${first.toFixed(0).padStart(7)} ms | `
        + `keystroke median ${median(keys).toFixed(1).padStart(8)} ms, worst ${Math.max(...keys).toFixed(1).padStart(8)} ms`);
}

const chosen = process.argv.slice(2);
for (const [name, make] of Object.entries(badDocuments)) {
    if (chosen.length > 0 && !chosen.some((word) => name.includes(word))) continue;
    measure(name, make(), 5);
}
