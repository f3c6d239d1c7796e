#!/usr/bin/env bash
# Split mode as a person meets it, in the real application under Xvfb: Quillory with the benchmark
# documents of bench/preview/document.mjs at 150 k, 1 M and 10 M characters, and ghostwriter with the
# 1 M and 10 M ones, in one run. Prints each figure beside its budget, and the ratios Quillory / ghostwriter.
#
#   bench/app_launch/split_vs_ghostwriter.sh [path/to/quillory]
#
# Each program opens the document with its preview hidden (Quillory in source mode, ghostwriter with its
# live preview closed) in a window of the same size, twice:
# - typing early: shows the preview beside the text (Quillory: Ctrl+2, Side by Side; ghostwriter: Ctrl+P, its
#   live HTML preview), puts the caret at the end of a paragraph's first line in the middle of the document
#   (Quillory: Go to Line; ghostwriter: its find bar) and, 3 s after the switch whether or not the page settled,
#   types 20 letters one at a time (keyprobe "keys", below);
# - typing settled: shows the preview again: the time until the preview pane first shows content (keyprobe
#   "shown"), and until the page processes are idle; the memory of the whole process tree (the sum of every
#   process's proportional set, smaps_rollup); then the caret in the middle, and once all is quiet 20 letters
#   one at a time, the tree's memory after them, and 10 s of typing at 10 keys a second: the longest a key
#   waited until the source was drawn is the worst stall a person typing felt (keyprobe "burst").
# A key is timed until the source pane is drawn, and until the preview pane's last change before 500 ms
# without one (its final picture); for Quillory also only once its page reported, through the rendering hook
# (QUILLORY_PREVIEW_PROBE), that it rendered the text with the key in it. A key the preview never showed is
# counted as such. SPLIT_SIZES (e.g. "10000000") measures some sizes only; ghostwriter runs at those of 1 M
# and 10 M among them.
set -euo pipefail
extra_tools="node cc python3"
source "$(dirname "$0")/session.sh"

probe=$work/keyprobe
cc -O2 -o "$probe" "$root/bench/app_launch/keyprobe.c" -lX11 -lXext -lXtst -lXdamage

read -r -a sizes <<<"${SPLIT_SIZES:-150000 1000000 10000000}"
for size in "${sizes[@]}"; do
    node --input-type=module -e "import { documentOf } from '$root/bench/preview/document.mjs';
        process.stdout.write(documentOf($size));" >"$work/doc-$size.md"
done

# Both windows get this size (the screen is 1600 x 1000).
window_width=1400
window_height=900

# Ends every process of the tree, by PID.
stop() {
    local pids
    pids=$(tree "$app")
    kill $pids 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
    sleep 1
}

# Starts a program with fresh settings, runtime, state and data folders (no recovered documents, no
# instance to hand the file to), its preview hidden (ghostwriter also without its sidebar, so that both
# programs give their text about the same width); sets $app.
launch() {
    fresh_home
    printf '[General]\nmode=0\n' >"$home/config/Quillory/Quillory.conf"
    printf '[Preview]\nhtmlPreviewOpen=false\n[Window]\nsidebarOpen=false\n' >"$home/config/ghostwriter/ghostwriter.conf"
    in_home "$@"
}

# Waits until the processes ($2, else the whole tree) used at most 2 % of one core over a second, at most
# $1 seconds; prints the milliseconds it waited, or "-" when they were still busy then.
idle() {
    local limit=$1 pids hz previous=-1 current started
    hz=$(getconf CLK_TCK)
    started=$(now)
    while true; do
        pids=${2:-$(tree "$app")}
        current=0
        for p in $pids; do current=$((current + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0))); done
        if ((previous >= 0 && (current - previous) * 1000 / hz <= 20)); then
            echo $((($(now) - started) / 1000000 - 1000))
            return
        fi
        (($(now) - started > limit * 1000000000)) && { echo -; return; }
        previous=$current
        sleep 1
    done
}

# The page processes: the web engine's renderers, the processes of the tree that composite a page.
renderers() {
    for p in $(tree "$app"); do
        [[ $p != "$app" ]] && grep -qx Compositor /proc/"$p"/task/*/comm 2>/dev/null && echo "$p"
    done
}

# The whole process tree's resident and proportional memory in MiB, each summed over its processes: "rss pss".
tree_memory() {
    local r=0 s=0 p
    for p in $(tree "$app"); do
        r=$((r + $(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)))
        s=$((s + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
    done
    echo "$((r / 1024)) $((s / 1024))"
}

# The program's main window (the largest one shown), once there is one.
main_window() {
    until xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1; do sleep 0.1; done
    local best=0 best_id id w h
    for id in $(xdotool search --onlyvisible --pid "$app"); do
        read -r w h < <(xdotool getwindowgeometry --shell "$id" | awk -F= '/WIDTH/ {w=$2} /HEIGHT/ {h=$2} END {print w, h}')
        ((w * h > best)) && best=$((w * h)) best_id=$id
    done
    echo "$best_id"
}

# Median, 95th percentile and largest of the times on standard input, and how many were never drawn (-1).
stats() {
    python3 -c '
import sys
values = [float(v) for v in sys.stdin.read().split()]
drawn = sorted(v for v in values if v >= 0)
pick = lambda q: f"{drawn[min(len(drawn) - 1, int(q * len(drawn)))]:.1f}" if drawn else "-"
print(pick(0.5), pick(0.95), pick(1), len(values) - len(drawn))'
}

results=$work/results
note() { echo "$1 $2" >>"$results"; }

# Starts a program on a copy of the document; sets $win, or notes that it never finished opening and returns 1.
# $1: the figures' name; $2: the document; the rest: the program's command.
open_document() {
    local name=$1 document=$2 opened
    shift 2
    cp "$document" "$work/$name.md"
    : >"$work/$name.rendered"
    QUILLORY_PREVIEW_PROBE=$work/$name.rendered launch "$@" "$work/$name.md"
    win=$(main_window)
    opened=$(idle "$open_limit")
    note "$name.opened" "$opened"
    if [[ $opened == - ]]; then
        note "$name.note" "still_opening_after_${open_limit}_s"
        stop
        return 1
    fi
    xdotool windowmove "$win" 0 0 windowsize "$win" "$window_width" "$window_height"
    idle 60 >/dev/null
}

# 20 keys, one at a time, timed by keyprobe; figures under $1.$2 (source and preview, medians and p95).
type_keys() {
    local name=$1 label=$2 panes=$3 median p95 worst never
    if [[ $name == quillory.* ]]; then export KEYPROBE_SHOWN_LOG=$work/$name.rendered; else unset KEYPROBE_SHOWN_LOG; fi
    if [[ $label == Early ]]; then export KEYPROBE_AT_ONCE=1; else unset KEYPROBE_AT_ONCE; fi
    "$probe" "$win" "$panes" keys 20 x >"$work/$name.$label"
    read -r median p95 worst never < <(awk '{print $1}' "$work/$name.$label" | stats)
    note "$name.source$label" "$median" && note "$name.source95$label" "$p95"
    read -r median p95 worst never < <(awk '{print $2}' "$work/$name.$label" | stats)
    [[ $median == - ]] && median=">10000" p95=">10000"
    note "$name.preview$label" "$median" && note "$name.preview95$label" "$p95" && note "$name.never$label" "$never"
}

# Measures one program on one document; figures go to $results under $1. $2: the document, $3: the chord
# that shows the preview, $4: the function that puts the caret in the middle, $5: the panes as keyprobe
# takes them; the rest: the program's command.
measure() {
    local name=$1 document=$2 chord=$3 reach=$4 panes=$5 shown settled r s switched worst never
    shift 5
    echo "$name …" >&2

    # Typing early: 3 s after the switch, whether or not the page settled.
    open_document "$name" "$document" "$@" || return 0
    switched=$(now)
    xdotool key "$chord"
    "$reach" "$document"
    while (($(now) - switched < 3000000000)); do sleep 0.05; done
    type_keys "$name" Early "$panes"
    stop

    # Typing settled.
    open_document "$name" "$document" "$@" || return 0
    # A figure that did not come within its wait is written as a bound: ">60000".
    shown=$("$probe" "$win" "$panes" shown "$chord")
    [[ $shown == -1.0 ]] && shown=">60000"
    note "$name.shown" "$shown"
    settled=$(idle 120 "$(renderers)")
    if [[ $shown == ">"* ]]; then
        note "$name.settled" ">60000"
    elif [[ $settled == - ]]; then
        note "$name.settled" ">$(python3 -c "print(round($shown + 120000))")"
    else
        note "$name.settled" "$(python3 -c "print(round($shown + $settled))")"
    fi
    read -r r s < <(tree_memory)
    note "$name.rss" "$r"
    note "$name.pss" "$s"
    import -window "$win" "$work/$name-shown.png" 2>/dev/null || true

    "$reach" "$document"
    idle 60 >/dev/null
    type_keys "$name" "" "$panes"
    read -r r s < <(tree_memory)
    note "$name.pssTyped" "$s"
    idle 60 >/dev/null
    "$probe" "$win" "$panes" burst 10 10 x >"$work/$name.burst"
    read -r _ _ worst never < <(stats <"$work/$name.burst")
    # Keys the source never showed within 20 s of the last key waited at least that long.
    ((never > 0)) && worst=">20000"
    note "$name.stall" "$worst"
    import -window "$win" "$work/$name-typed.png" 2>/dev/null || true
    stop
}

# The caret at the end of the first line of the paragraph nearest the middle of the document.
middle_line() { awk -v middle="$(($(wc -l <"$1") / 2))" 'NR >= middle && /^Paragraph / {print NR; exit}' "$1"; }
quillory_middle() {
    xdotool key super+g
    sleep 0.5
    xdotool type --delay 20 "$(middle_line "$1")"
    sleep 0.5
    xdotool key Return End
}
# ghostwriter has no Go to Line: its find bar finds the same paragraph from the top.
ghostwriter_middle() {
    xdotool key ctrl+f
    sleep 0.5
    xdotool type --delay 20 "$(sed -n "$(middle_line "$1")p" "$1" | cut -d' ' -f1-3)"
    sleep 0.5
    xdotool key Return
    sleep 1
    xdotool key Escape End
}

# Both programs split the window in the middle; the panes are taken below Quillory's header and between
# ghostwriter's menu bar and status bar (which counts words as one types).
quillory_panes="$((window_width / 2 - 5)),50,$window_height"
ghostwriter_panes="$((window_width / 2 - 5)),28,$((window_height - 36))"

open_limit=60
for size in "${sizes[@]}"; do
    measure "quillory.$size" "$work/doc-$size.md" ctrl+2 quillory_middle "$quillory_panes" "$quillory"
done
# SPLIT_WITHOUT_PEER=1 leaves ghostwriter out (a quick look while working; no ratios then).
for size in "${sizes[@]}"; do
    [[ ${SPLIT_WITHOUT_PEER:-0} == 1 ]] && break
    [[ $size == 1000000 ]] && measure ghostwriter.1000000 "$work/doc-1000000.md" ctrl+p ghostwriter_middle \
        "$ghostwriter_panes" "$ghostwriter"
    # ghostwriter takes minutes of one core to open 10 MB; GHOSTWRITER_PATIENCE (seconds) waits longer.
    [[ $size == 10000000 ]] && open_limit=${GHOSTWRITER_PATIENCE:-300} &&
        measure ghostwriter.10000000 "$work/doc-10000000.md" ctrl+p ghostwriter_middle "$ghostwriter_panes" \
            "$ghostwriter"
done

python3 "$root/bench/app_launch/split_report.py" "$results" "$(cut -d' ' -f1-3 /proc/loadavg)"
