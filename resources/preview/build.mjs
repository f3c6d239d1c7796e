// Bundles the page into one folder: index.html, preview.js, preview.css, mermaid.js and fonts.
// Usage: node build.mjs [output folder] [packages file]
//   output folder: default dist; packages file: when given, receives the JSON list of the npm packages
//   whose code went into the bundles (name and folder), from which the notices are made.
import { build } from 'esbuild';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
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
    metafile: true,
};
const results = await Promise.all([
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

const packagesFile = process.argv[3];
if (packagesFile) {
    // The innermost node_modules folder of each input file names the package that shipped it.
    const folders = new Set();
    for (const result of results.filter((each) => each?.metafile)) {
        for (const input of Object.keys(result.metafile.inputs)) {
            const match = input.match(/^(.*node_modules\/(?:@[^/]+\/)?[^/]+)\//);
            if (match) folders.add(resolve(here, match[1]));
        }
    }
    const packages = [];
    for (const folder of [...folders].sort()) {
        const { name } = JSON.parse(await readFile(join(folder, 'package.json'), 'utf8'));
        packages.push({ name, folder });
    }
    await writeFile(packagesFile, JSON.stringify(packages, null, 1) + '\n');
}
