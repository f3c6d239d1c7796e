// One keystroke's render → DOM time on pathological documents: typing inside a large fenced code block,
// inside a list of many lines without blank lines, and inside one huge paragraph.
// Run on demand: node bench/preview/bad_input.mjs [case…]   (after scripts/install-dependencies)
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const page = resolve(root, 'resources/preview');
const require = createRequire(resolve(page, 'package.json'));
const { JSDOM } = require('jsdom');
const { createPreview } = await import(pathToFileURL(resolve(page, 'src/preview.js')));

function fence(size) {
    const lines = ['# Code', '', 'Before the fence.', '', '```js'];
    for (let i = 0, length = 0; length < size; i++) {
        const line = `const value${i} = compute(${i}, "text ${i}"); // note ${i}`;
        lines.push(line);
        length += line.length + 1;
    }
    lines.push('```', '', 'After the fence.');
    return lines.join('\n');
}

function list(count) {
    const lines = ['# List', ''];
    for (let i = 0; i < count; i++) lines.push(`- item ${i} with *emphasis* and \`code\``);
    return lines.join('\n');
}

function paragraph(size) {
    const words = [];
    for (let i = 0, length = 0; length < size; i++) {
        const word = i % 17 === 0 ? `*word${i}*` : `word${i}`;
        words.push(word);
        length += word.length + 1;
    }
    return `# Paragraph\n\n${words.join(' ')}`;
}

const cases = {
    'fence 100 KB': () => fence(100_000),
    'fence 900 KB': () => fence(900_000),
    'list 10,000 lines': () => list(10_000),
    'list 200,000 lines': () => list(200_000),
    'paragraph 10 MB': () => paragraph(10_000_000),
};

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// Keystrokes in the middle of the text, sent as the application sends them: a change of one character.
function measure(name, text, rounds) {
    const dom = new JSDOM('<!DOCTYPE html><html><body><main></main></body></html>');
    // Everything at once: no chunk waits, so the first rendering is the whole cost.
    const preview = createPreview(dom.window, { eager: Infinity, schedule: null });
    let started = performance.now();
    preview.render(text, 1);
    const first = performance.now() - started;
    let at = text.indexOf('\n', Math.floor(text.length / 2)) - 3;
    if (at < 0) at = Math.floor(text.length / 2);
    const keys = [];
    let revision = 1;
    for (let i = 0; i < rounds; i++) {
        started = performance.now();
        preview.change(revision, at, at, 'x', revision + 1);
        keys.push(performance.now() - started);
        revision++;
        at++;
    }
    const size = `${(text.length / 1e6).toFixed(2)} M chars`;
    console.log(`${name.padEnd(20)} ${size.padStart(14)}: first render ${first.toFixed(0).padStart(7)} ms | `
        + `keystroke median ${median(keys).toFixed(1).padStart(8)} ms, worst ${Math.max(...keys).toFixed(1).padStart(8)} ms`);
}

const chosen = process.argv.slice(2);
for (const [name, make] of Object.entries(cases)) {
    if (chosen.length > 0 && !chosen.some((word) => name.includes(word))) continue;
    measure(name, make(), 5);
}
