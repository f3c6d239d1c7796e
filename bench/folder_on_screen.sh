#!/usr/bin/env bash
# The workspace and Find in Folder as a person meets them: the application under Xvfb, driven with xdotool, each
# time taken until the X server saw the window drawn (bench/paintprobe.c), each figure beside its budget:
#   the memory a workspace of the 100,000 files of bench/make_tree.py adds to the whole process tree (PSS);
#   a file made by another program, until its row is painted in the sidebar;
#   Find in Folder over the notes of bench/make_notes.py, "meeting" typed until its first 200 rows are painted,
#   against `rg | head -200`, and "zeugma" (150 matches: a full scan) against a full `rg` scan, in the same run.
#
#   bench/folder_on_screen.sh [path/to/quillory]      (QUILLORY_BENCH_TREE, QUILLORY_BENCH_NOTES: folders to use)
set -euo pipefail
extra_tools="import cc rg"
source "$(dirname "$0")/app_launch/session.sh"

probe=$work/paintprobe
cc -O2 -o "$probe" "$root/bench/paintprobe.c" -lX11 -lXdamage
folder_tree=${QUILLORY_BENCH_TREE:-$work/tree}
notes=${QUILLORY_BENCH_NOTES:-$work/notes}
[[ -d $folder_tree ]] || python3 "$root/bench/make_tree.py" "$folder_tree"
[[ -d $notes ]] || python3 "$root/bench/make_notes.py" "$notes"
sync

# Proportional memory of the process tree in KiB: each page shared between its processes counted once.
pss() { local t=0 v; for p in $(tree "$1"); do v=$(awk '/^Pss:/ {print $2}' /proc/$p/smaps_rollup 2>/dev/null); t=$((t + ${v:-0})); done; echo $t; }

# Waits until the tree used no CPU for a second (at most a minute).
settle() {
    local before after
    for _ in $(seq 60); do
        before=$(ticks "$app"); sleep 1; after=$(ticks "$app")
        (( after == before )) && return 0
    done
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Starts Quillory in a fresh home in source mode (no preview) with the given arguments; waits for its window.
start() {
    fresh_home
    printf '[General]\nmode=0\n' > "$home/config/Quillory/Quillory.conf"
    in_home "$quillory" "$@"
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$app" --onlyvisible 2>/dev/null | head -1 || true)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { echo "no window"; exit 1; }
    settle
    eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
}

quit() { kill $(tree "$app") 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=""; }

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs; medians of 5"

# Memory: the same start without a folder and with the tree.
start
empty=$(pss "$app")
quit
start "$folder_tree"
with_tree=$(pss "$app")
added=$(( (with_tree - empty) / 1024 ))

# A file made at the top of the folder, where its row shows below the folders.
made="$folder_tree/0 made elsewhere.md"
shown=()
for _ in 1 2 3 4 5; do
    rm -f "$made"; sleep 1
    shown+=("$("$probe" "$window" 0 60 $((WIDTH / 4)) $((HEIGHT - 100)) 400 touch "$made" | cut -d' ' -f2)")
done
rm -f "$made"
import -window root "$work/sidebar.png"
new_file=$(printf '%s\n' "${shown[@]}" | median)
quit

# Find in Folder: the word typed into the panel until the list below the field is drawn for the last time.
start "$notes"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
xdotool key --window "$window" ctrl+alt+f
sleep 1
find_in_folder() {
    local times=()
    for _ in 1 2 3 4 5; do
        xdotool key ctrl+a BackSpace; sleep 1
        times+=("$("$probe" "$window" $((WIDTH / 4)) 150 $((WIDTH / 2)) $((HEIGHT - 200)) 800 \
            xdotool type --delay 20 "$1" | cut -d' ' -f2)")
    done
    printf '%s\n' "${times[@]}" | median
}
peer() {
    local times=() started
    for _ in 1 2 3 4 5; do
        started=$(now); sh -c "$1" >/dev/null; times+=($(( ($(now) - started) / 1000000 )))
    done
    printf '%s\n' "${times[@]}" | median
}
common=$(find_in_folder meeting)
import -window root "$work/find-in-folder.png"
full=$(find_in_folder zeugma)
quit
rg_common=$(peer "rg -i -F -n meeting '$notes' | head -200")
rg_full=$(peer "rg -i -F -n zeugma '$notes'")

verdict() { awk -v ours="$1" -v budget="$2" 'BEGIN {print (ours <= budget) ? "within budget" : "OVER BUDGET"}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'; }
echo
printf '%-44s %9s   %s\n' "workspace of the tree adds (PSS, all processes)" "$added MiB" \
    "budget 64 MiB   $(verdict "$added" 64)"
printf '%-44s %9s   %s\n' "new file painted in the sidebar" "$new_file ms" "budget 600 ms   $(verdict "$new_file" 600)"
printf '%-44s %9s   %s\n' "Find in Folder \"meeting\", 200 rows painted" "$common ms" \
    "rg | head -200 $rg_common ms: $(ratio "$common" "$rg_common")x, budget 3x   $(verdict "$(ratio "$common" "$rg_common")" 3)"
printf '%-44s %9s   %s\n' "Find in Folder \"zeugma\", full scan painted" "$full ms" \
    "rg $rg_full ms: $(ratio "$full" "$rg_full")x, budget 2x   $(verdict "$(ratio "$full" "$rg_full")" 2)"
if [[ -n ${QUILLORY_BENCH_SHOTS:-} ]]; then cp "$work/sidebar.png" "$work/find-in-folder.png" "$QUILLORY_BENCH_SHOTS"; fi
