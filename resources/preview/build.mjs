// Bundles the page into one folder: index.html, preview.js, preview.css, mermaid.js and fonts.
// Usage: node build.mjs [output folder] (default: dist)
import { build } from 'esbuild';
import { copyFile, mkdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] ?? join(here, 'dist'));
await mkdir(out, { recursive: true });

const common = {
    bundle: true,
    minify: true,
    format: 'iife',
    target: ['chrome102'],
    legalComments: 'linked',
    logLevel: 'warning',
};
await Promise.all([
    build({ ...common, entryPoints: { preview: join(here, 'src/main.js') }, outdir: out }),
    build({ ...common, entryPoints: { mermaid: join(here, 'src/mermaid.js') }, outdir: out }),
    build({
        ...common,
        entryPoints: { preview: join(here, 'src/style.css') },
        outdir: out,
        loader: { '.woff2': 'file', '.woff': 'file', '.ttf': 'file' },
        assetNames: 'fonts/[name]',
    }),
    copyFile(join(here, 'src/index.html'), join(out, 'index.html')),
]);
