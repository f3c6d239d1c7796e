#!/usr/bin/env bash
# A key typed into a line of 5 MB, end to end: the real program under a private Xvfb display opens a file of one
# 5 MB line, the caret is put into it with a click, and caretprobe types keys through the X server, timing each
# until the text after the caret moves on screen. Prints each key's time and the median beside the budget.
#   bench/app_launch/long_line_key.sh [path/to/quillory] [keys]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quillory=${1:-$root/build/default/app/quillory}
keys=${2:-10}
budget=300
for tool in Xvfb xdotool cc; do command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }; done

work=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
(( EUID == 0 )) && export QTWEBENGINE_DISABLE_SANDBOX=1
cc -O2 -o "$work/caretprobe" "$root/bench/app_launch/caretprobe.c" -lX11 -lXtst

python3 -c "
words = 'words of one very long line with **strong** text '
size = 5 * 1024 * 1024
open('$work/long.md', 'w').write((words * (size // len(words) + 1))[:size] + '\n')"
mkdir -p "$work/config" "$work/runtime" "$work/state"
chmod 700 "$work/runtime"
sleep 1
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state \
    "$quillory" "$work/long.md" >"$work/log" 2>&1 &
app=$!

window=
for _ in $(seq 60); do
    window=$(xdotool search --onlyvisible --name long 2>/dev/null | head -1) && [[ -n "$window" ]] && break
    sleep 0.5
done
[[ -n "$window" ]] || { echo "the window never showed"; exit 1; }
sleep 5  # the text shown and coloured
# The first line of text, a few words in: the caret goes there. The probe looks at the text further along, which
# each typed character moves, and never at the caret, which blinks and moves a character a key.
xdotool mousemove --window "$window" 200 85 click 1
"$work/caretprobe" "$window" $((220 + 10 * keys)) 72 80 22 "$keys" a | tee "$work/times"
median=$(sed -n 's/^median \([0-9.]*\).*/\1/p' "$work/times")
echo "5 MB line, key to text on screen: median $median ms (budget $budget ms)"
