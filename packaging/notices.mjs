// Writes Notices.txt: the licences of everything Quillory ships or links that others wrote.
//
//   node notices.mjs OUTPUT BUNDLED_PACKAGES_JSON [--compiled-in TITLE COPYRIGHT_FILE]… LIBRARY…
//
// BUNDLED_PACKAGES_JSON lists the npm packages whose code the preview page's bundles hold (the page's
// build writes it); each one's licence files are copied from its folder in node_modules. Each
// --compiled-in is a library built into the program from the sources in third_party/, with the copyright
// file of the Debian source package they came from. Each LIBRARY is a shared library the program links
// or loads: its Debian package's copyright file is copied, once per source package. Nothing here is
// written by hand, so the notices follow the lock file, the vendored sources and the system.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, realpathSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [output, packagesFile, ...rest] = process.argv.slice(2);
const compiledIn = [];
while (rest[0] === '--compiled-in' && rest.length >= 3) {
    compiledIn.push({ title: rest[1], copyright: rest[2] });
    rest.splice(0, 3);
}
const libraries = rest;
if (!output || !packagesFile || libraries.length === 0 || libraries.some((each) => each.startsWith('--'))) {
    console.error('usage: node notices.mjs OUTPUT BUNDLED_PACKAGES_JSON [--compiled-in TITLE COPYRIGHT_FILE]… LIBRARY…');
    process.exit(2);
}

const rule = '='.repeat(78);
const sections = [];
const section = (title, body) => sections.push(`${rule}\n${title}\n${rule}\n\n${body.trimEnd()}\n`);

// LICENSE, LICENCE.md, LICENSE-MIT.txt, COPYING, NOTICE…: the files a package ships its terms in.
const licenceFile = /^(licen[cs]e|copying|notice)([-.][\w-]+)?(\.(txt|md|markdown))?$/i;

function licenceName(manifest) {
    if (typeof manifest.license === 'string') return manifest.license;
    if (manifest.license?.type) return manifest.license.type;
    if (Array.isArray(manifest.licenses)) return manifest.licenses.map((each) => each.type ?? each).join(' OR ');
    return 'see the licence text';
}

function npmSections() {
    const seen = new Set();
    const packages = [];
    for (const { folder } of JSON.parse(readFileSync(packagesFile, 'utf8'))) {
        const manifest = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8'));
        const key = `${manifest.name}@${manifest.version}`;
        if (seen.has(key)) continue;
        seen.add(key);
        const files = readdirSync(folder)
            .filter((name) => licenceFile.test(name) && statSync(join(folder, name)).isFile())
            .sort();
        if (files.length === 0) throw new Error(`${key} ships no licence file in ${folder}`);
        packages.push({ manifest, key, texts: files.map((name) => readFileSync(join(folder, name), 'utf8').trim()) });
    }
    packages.sort((a, b) => a.key.localeCompare(b.key));
    for (const { manifest, key, texts } of packages) {
        const homepage = manifest.homepage ? `Home page: ${manifest.homepage}\n` : '';
        section(`${key} (npm package, in the preview page)`,
            `Licence: ${licenceName(manifest)}\n${homepage}\n${texts.join('\n\n---\n\n')}`);
    }
    return packages.length;
}

function compiledInSections() {
    for (const { title, copyright } of compiledIn) {
        section(`${title} (compiled into the program, with Quillory's patches)`,
            `Its Debian copyright file:\n\n${readFileSync(copyright, 'utf8')}`);
    }
    return compiledIn.length;
}

const dpkg = (...args) => execFileSync('dpkg-query', args, { encoding: 'utf8' }).trim();

function librarySections() {
    const bySource = new Map();
    for (const library of libraries) {
        const path = realpathSync(library);
        // "libqt6core6:amd64: /usr/lib/…/libQt6Core.so.6.4.2"
        const owner = dpkg('-S', path).split('\n')[0].split(': ')[0];
        const binary = owner.split(':')[0];
        const source = dpkg('-W', '-f=${source:Package}', owner);
        const version = dpkg('-W', '-f=${Version}', owner);
        const entry = bySource.get(source) ?? { packages: new Map(), version };
        entry.packages.set(binary, path);
        bySource.set(source, entry);
    }
    for (const [source, { packages, version }] of [...bySource].sort()) {
        const first = [...packages.keys()].sort()[0];
        const copyright = readFileSync(`/usr/share/doc/${first}/copyright`, 'utf8');
        section(`${source} ${version} (system library, Debian packages ${[...packages.keys()].sort().join(', ')})`,
            `Linked or loaded: ${[...packages.values()].sort().join(', ')}\n` +
            `Its Debian copyright file, /usr/share/doc/${first}/copyright:\n\n${copyright}`);
    }
    return bySource.size;
}

const npmCount = npmSections();
const compiledInCount = compiledInSections();
const libraryCount = librarySections();
const compiled = compiledInCount === 1 ? '1 library' : `${compiledInCount} libraries`;
const header = `Quillory third-party notices

Quillory is free software under the GNU General Public License, version 3 or later (the file LICENSE
that comes with it). It is made with the work of others, each under its own licence, given below:
${npmCount} npm packages bundled into the preview page, ${compiled} compiled into it from source, then
${libraryCount} system libraries it links or loads (from the Debian packages it depends on). The full
texts of the GPL, LGPL and other common licences that the copyright files name are in
/usr/share/common-licenses on Debian systems.
`;
writeFileSync(output, `${header}\n${sections.join('\n')}`);
