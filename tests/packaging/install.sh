#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix (no path of the build or of the first
# prefix may be needed), and has the installed program, started offscreen, find its preview module,
# page, templates and notices there; checks the desktop's files are in their places.
#   install.sh BUILD_DIR DESKTOP_ID
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

for file in bin/quillory lib/quillory/preview/libquillory-preview.so share/quillory/page/index.html \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/16x16/apps/$id.png \
            share/icons/hicolor/512x512/apps/$id.png share/doc/quillory/copyright share/doc/quillory/changelog.gz share/man/man1/quillory.1.gz; do
    [[ -f "$prefix/$file" ]] || { echo "FAIL: $file is not installed"; exit 1; }
done

# The engine's sandbox cannot start as root; as any other user it stays on.
(( EUID == 0 )) && export QTWEBENGINE_DISABLE_SANDBOX=1
report=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$prefix/bin/quillory" --check-installation 2>&1) || {
    echo "FAIL: the installed program misses files:"; echo "$report"; exit 1; }
echo "$report"
# Every file was found in the moved prefix, none in the build tree.
while IFS= read -r line; do
    case "$line" in
        "preview module: loaded") ;;
        *": $prefix/"*) ;;
        *) echo "FAIL: not found in the installed prefix: $line"; exit 1 ;;
    esac
done < <(grep -E '^[a-z ()]+: ' <<<"$report")
echo "installed program: every file found under the moved prefix"

# The module that loaded was the installed one: without it the program says so.
rm "$prefix/lib/quillory/preview/libquillory-preview.so"
report=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$prefix/bin/quillory" --check-installation 2>&1) &&
    { echo "FAIL: the check passed without the installed preview module"; exit 1; }
grep -q '^preview module: MISSING$' <<<"$report" ||
    { echo "FAIL: the program loaded a preview module from outside its prefix:"; echo "$report"; exit 1; }
echo "installed program: reports its missing preview module"
