#!/bin/sh
# Generates one tree of 100,000 files in 5,000 folders and 203 MB of Markdown notes in a temporary folder and
# runs the quick-open ranking against `fzf --filter` and the folder scan against `find DIR -type f | sort` on
# the tree, and the quick panel (Quick Open against `fzf --filter`, Find in Folder against ripgrep) on both,
# in process and then in the application on screen (folder_on_screen.sh). Each benchmark prints its medians, its
# budget and the ratio to its peer.
#
#   bench/search_vs_peers.sh [BUILD_DIR]      (default: build/default, built with the default preset)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
"$here/../scripts/install-dependencies" "$here/../packaging/bench-packages.txt"

python3 "$here/make_tree.py" "$scratch/tree"
python3 "$here/make_notes.py" "$scratch/notes"
sync  # the writeback of 100,000 new files would otherwise run during the measurements
export QUILLORY_BENCH_TREE="$scratch/tree" QUILLORY_BENCH_NOTES="$scratch/notes"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs (figures are wall times)"
"$build/bench/bench_quick_search"
"$build/bench/bench_project_scan"
"$build/bench/app/bench_quick_panel"
"$here/folder_on_screen.sh" "$build/app/quillory"
