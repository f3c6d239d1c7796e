#!/usr/bin/env bash
# The program under Wayland: started under a headless weston (its own runtime folder and socket), its window
# shows, and a second launch hands its file to the running instance, which shows it. What the compositor
# shows is read back through weston's screenshooter; every wait is for a condition, with a long deadline.
#
#   under_weston.sh QUILLORY
set -euo pipefail
program=$1
deadline=30

. "$(dirname "$0")/../support/session.sh"

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$work/shots"
export WAYLAND_DISPLAY=quillory-test QT_QPA_PLATFORM=wayland
unset DISPLAY
# The preview's web engine refuses its sandbox to root (a container's test run).
((EUID == 0)) && export QTWEBENGINE_DISABLE_SANDBOX=1

# The pixman renderer draws the output (the headless default draws nothing); --debug offers the screenshooter.
weston --backend=headless-backend.so --use-pixman --shell=desktop-shell.so --no-config --debug \
    --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

# Takes a screenshot of the output; prints its path.
screenshot() {
    local folder
    folder=$(mktemp -d "$work/shots/XXXXXX")
    (cd "$folder" && weston-screenshooter >/dev/null 2>&1) || return 1
    ls "$folder"/*.png 2>/dev/null | head -n 1
}

# How many pixels differ between two pictures (the caret's blink and the panel's clock change a few hundred).
changed() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true; }

desktop=""
desktop_shows() { desktop=$(screenshot) && [[ -n "$desktop" ]]; }
wait_for desktop_shows || fail "weston's screenshooter took no picture"

printf '# One\n' >"$work/first.md"
for line in $(seq 1 40); do echo "Line $line of a document handed over to the running instance."; done >"$work/second.md"

"$program" "$work/first.md" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")

# The window covers a good part of the 1024 × 768 output.
before=""
window_shows() {
    kill -0 "$first" 2>/dev/null || fail "the program ended under Wayland"
    before=$(screenshot) || return 1
    local count
    count=$(changed "$desktop" "$before")
    ((${count%%.*} > 150000))
}
wait_for window_shows || fail "no window showed on the Wayland output"

# A later launch hands its path over and ends, once the running instance has taken it.
timeout "$deadline" "$program" "$work/second.md" >"$work/second.log" 2>&1 || fail "the second launch did not hand over"
kill -0 "$first" 2>/dev/null || fail "the running instance ended"

# Its tab and its forty lines change tens of thousands of pixels.
second_shows() {
    local after count
    after=$(screenshot) || return 1
    count=$(changed "$before" "$after")
    ((${count%%.*} > 20000))
}
wait_for second_shows || fail "the handed-over document did not show"
echo "The window showed under Wayland and the hand-over reached the running instance."
