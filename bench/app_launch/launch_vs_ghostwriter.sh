#!/usr/bin/env bash
# Launch speed and memory of Quillory against ghostwriter, both started the same way in one run under
# Xvfb. Prints each figure beside its budget and the ratio Quillory / ghostwriter.
#
#   bench/app_launch/launch_vs_ghostwriter.sh [path/to/quillory]
#
# Figures: process start to first window mapped with an empty document; the same with a 10 MB Markdown
# file given on the command line, and until the process tree is settled (idle CPU); the peak memory of
# the whole process tree with one window and no preview.
set -euo pipefail
source "$(dirname "$0")/session.sh"

# The corpus: 10 MB of ordinary Markdown (headings, paragraphs, lists, code), generated, never stored.
large=$work/large.md
python3 - "$large" <<'PY'
import sys
parts, size, n = [], 0, 0
while size < 10 * 1024 * 1024:
    n += 1
    block = (f"## Section {n}\n\nSome *emphasis*, some **strong** text and a [link](https://example.com/{n}).\n"
             f"The quick brown fox jumps over the lazy dog {n} times.\n\n- item one\n- item two\n  - nested {n}\n\n"
             f"```\ncode line {n}\n```\n\n")
    parts.append(block)
    size += len(block)
open(sys.argv[1], "w").write("".join(parts))
PY

# Resident memory of the tree in KiB.
rss() { local t=0 v; for p in $(tree "$1"); do v=$(awk '/^VmRSS/ {print $2}' /proc/$p/status 2>/dev/null); t=$((t + ${v:-0})); done; echo $t; }

# Starts a program in a fresh home (see session.sh); sets $app and $started.
launch() {
    fresh_home
    # The one window without preview: Quillory's source mode.
    printf '[General]\nmode=0\n' > "$home/config/Quillory/Quillory.conf"
    started=$(now)
    in_home "$@"
}

# xdotool's own --sync waits half a second between looks; this looks every few milliseconds.
mapped() {
    until xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1; do sleep 0.005; done
    echo $(( ($(now) - started) / 1000000 ))
}

# Milliseconds from the start until the tree used at most 2 % of one core over half a second (a caret
# blink costs a tick now and then); the peak RSS of the tree meanwhile.
settled() {
    local hz previous current peak=0 value
    hz=$(getconf CLK_TCK)
    previous=$(ticks "$app")
    while true; do
        sleep 0.5
        current=$(ticks "$app")
        value=$(rss "$app"); (( value > peak )) && peak=$value
        if (( (current - previous) * 1000 / hz <= 10 )); then
            echo "$(( ($(now) - started) / 1000000 - 500 )) $peak"
            return
        fi
        previous=$current
        (( ($(now) - started) > 30000000000 )) && { echo "30000 $peak"; return; }
    done
}

stop() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=; sleep 0.5; }

ratio() { python3 -c "print(f'{$1 / max($2, 1):.2f}')"; }

declare -A result
for program in quillory ghostwriter; do
    binary=$quillory; [[ $program == ghostwriter ]] && binary=$ghostwriter

    launch "$binary"
    result[$program.empty]=$(mapped)
    read -r _ peak < <(settled)
    result[$program.memory]=$((peak / 1024))
    stop

    launch "$binary" "$large"
    result[$program.large]=$(mapped)
    read -r settle _ < <(settled)
    result[$program.settled]=$settle
    stop
done

printf '%-44s %10s %12s %8s %10s\n' "measure" "Quillory" "ghostwriter" "ratio" "budget"
line() { printf '%-44s %10s %12s %8s %10s\n' "$1" "${result[quillory.$2]} $3" "${result[ghostwriter.$2]} $3" \
    "$(ratio "${result[quillory.$2]}" "${result[ghostwriter.$2]}")" "$4"; }
line "window mapped, empty document" empty ms "≤ 400 ms"
line "window mapped, 10 MB file" large ms "≤ 600 ms"
line "settled (idle CPU), 10 MB file" settled ms "≤ 2000 ms"
line "peak memory, one window, no preview (tree)" memory MiB "≤ 100 MiB"
