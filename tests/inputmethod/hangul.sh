#!/usr/bin/env bash
# Types Korean into Quillory through a real input method, as a person does: fcitx5 with its Hangul engine, under a
# display and a session bus of the test's own, keys sent by xdotool and Hangul turned on with its trigger key
# (Ctrl+Space). Checks the bytes Ctrl+S saves after each step: in the preview's edit in place, typed in the page and
# so at the source's caret, over a selection (cancelled and committed), over three selections, at three carets, and
# in the find bar.
#   hangul.sh PATH/TO/quillory
set -uo pipefail
quillory=$1
deadline=30  # seconds any one condition may take on a loaded machine

. "$(dirname "$0")/../support/session.sh"

# A display, a session bus and folders of the test's own.
mkdir -p "$work/runtime" "$work/config/fcitx5" "$work/state" "$work/data" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export XDG_DATA_HOME=$work/data HOME=$work/home
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")

dbus-daemon --session --nofork --address="unix:path=$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
wait_for test -S "$work/bus" || fail "the session bus did not start"

# fcitx5 with Hangul beside the plain keyboard, one input state for every window.
cat >"$work/config/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=hangul

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=hangul
Layout=

[GroupOrder]
0=Default
EOF
printf '[Hotkey/TriggerKeys]\n0=Control+space\n\n[Behavior]\nShareInputState=All\n' >"$work/config/fcitx5/config"
fcitx5 --disable=wayland,waylandim,xim,notificationitem,kimpanel >"$work/fcitx5.log" 2>&1 &
pids+=($!)
fcitx_state() {
    dbus-send --session --print-reply=literal --dest=org.fcitx.Fcitx5 /controller \
        org.fcitx.Fcitx.Controller1.State 2>/dev/null | awk '{print $2}'
}
# Asked before it is there, the bus would start another fcitx5 of its own.
fcitx_on_bus() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q true
}
wait_for fcitx_on_bus || fail "fcitx5 did not take its name on the bus"
# It answers once it has loaded every input method, and only then takes the program's input contexts.
wait_for test -n "$(fcitx_state)" || fail "fcitx5 did not answer on the bus"

export QT_IM_MODULE=fcitx
# The preview's web engine cannot sandbox its renderer under root.
if ((EUID == 0)); then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

file=$work/notes.md
printf 'ppp\n\naaa bbb\n\nxo xo xo\n' >"$file"
"$quillory" "$file" >"$work/quillory.log" 2>&1 &
pids+=($!)
window=
find_window() { window=$(xdotool search --onlyvisible --name 'notes\.md' 2>/dev/null | head -n 1) && [[ -n $window ]]; }
wait_for find_window || fail "the window did not show"
wait_for xdotool windowfocus --sync "$window" || fail "the window did not take the focus"

# Geometry of the window (which may still be settling as it starts), and the mean brightness of a part of the
# screen (1 is white).
eval "$(xdotool getwindowgeometry --shell "$window")"
brightness() { import -window root -crop "$1" +repage -format '%[fx:mean]' info: 2>/dev/null; }
drawn() { [[ $(brightness "$1") < 0.99 ]]; }
# Whether a part of the window changed from the brightness it had, by more than a blinking caret makes it.
changed_from() { awk -v a="$(brightness "$1")" -v b="$2" 'BEGIN { d = a - b; exit !(d > 0.001 || d < -0.001) }'; }

# Saves, and waits for the file to hold exactly these lines.
expect_saved() {
    local what=$1
    shift
    printf '%s\n' "$@" >"$work/expected"
    xdotool key ctrl+s
    wait_for cmp -s "$file" "$work/expected" || fail "$what: the file holds $(od -An -c "$file")"
}

# Into the source view, then Hangul on: its state says so once fcitx5 has taken the key. Under load the plugin can
# tell fcitx5 of the focus before fcitx5 has made the window's input context, which then stays unfocused until the
# focus moves: each try clicks into the page and back into the source, three seconds apart (no double-click).
focused_context() {
    dbus-send --session --print-reply=literal --dest=org.fcitx.Fcitx5 /controller \
        org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null | grep -q 'program:quillory .*focus:1'
}
click_into_source() {
    local end=$((SECONDS + 3))
    xdotool windowfocus --sync "$window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
    xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT / 2)) click 1
    until focused_context; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}
wait_for click_into_source ||
    fail "the source view has no focused input context: $(dbus-send --session --print-reply=literal \
        --dest=org.fcitx.Fcitx5 /controller org.fcitx.Fcitx.Controller1.DebugInfo)"
xdotool key ctrl+space
wait_for test "$(fcitx_state)" -eq 2 || fail "Ctrl+Space did not turn Hangul on"

# The preview: a double-click on the first paragraph opens an edit in place; the first syllable must be whole.
paragraph_x=$((X + WIDTH / 2 + 40)) paragraph_y=$((Y + 90))
line="60x24+$((paragraph_x - 10))+$((paragraph_y - 12))"
wait_for drawn "$line" || fail "the preview did not draw the first paragraph"
before=$(brightness "$line")
changed() { [[ $(brightness "$line") != "$before" ]]; }
xdotool mousemove $((paragraph_x + 5)) "$paragraph_y" click --repeat 2 --delay 80 1
wait_for changed || fail "the edit in place did not open"
xdotool key g k s r m f Return  # 한글, then Return ends the edit
expect_saved "typing in the preview" 'ppp한글' '' 'aaa bbb' '' 'xo xo xo'

# The edit over, the page keeps the focus: a syllable typed there goes to the source at the page's caret, composed
# from its first key. The keys after it wait for its jamo to show in the source: those the window system reads
# before the focus has moved still skip the input method.
source_line="$((WIDTH / 2 - 80))x20+$((X + 60))+$((Y + 74))"
before=$(brightness "$source_line")
xdotool key g
wait_for changed_from "$source_line" "$before" || fail "the first key typed in the page did not reach the source"
xdotool key k s r m f space
expect_saved "typing in the page, which moves to the source" 'ppp한글한글 ' '' 'aaa bbb' '' 'xo xo xo'

# A selection: a cancelled composition keeps it, a committed one replaces it.
xdotool key ctrl+Home Down Down End shift+ctrl+Left g BackSpace
expect_saved "a composition over a selection, cancelled" 'ppp한글한글 ' '' 'aaa bbb' '' 'xo xo xo'
xdotool key Delete  # the selection is still there
expect_saved "deleting the selection kept by a cancel" 'ppp한글한글 ' '' 'aaa ' '' 'xo xo xo'
xdotool key shift+Home g k s space
expect_saved "a composition over a selection, committed" 'ppp한글한글 ' '' '한 ' '' 'xo xo xo'

# Three selections (Add Next Occurrence), then three carets.
xdotool key ctrl+End Left Left ctrl+d ctrl+d ctrl+d g BackSpace
expect_saved "a composition over three selections, cancelled" 'ppp한글한글 ' '' '한 ' '' 'xo xo xo'
xdotool key g k s space
expect_saved "a composition over three selections, committed" 'ppp한글한글 ' '' '한 ' '' '한  한  한 '
xdotool key r m f space
expect_saved "compositions at three selections and at three carets" 'ppp한글한글 ' '' '한 ' '' '한 글  한 글  한 글 '

# The find bar: the Korean typed into it (한글한, found once) is selected, and a syllable typed over it replaces it.
# The bar takes the focus once Ctrl+F has been through the input method and back: the keys wait for it to show.
whole="${WIDTH}x${HEIGHT}+$X+$Y"
xdotool key Escape ctrl+Home
expect_saved "leaving three carets" 'ppp한글한글 ' '' '한 ' '' '한 글  한 글  한 글 '
without_bar=$(brightness "$whole")
xdotool key ctrl+f
wait_for changed_from "$whole" "$without_bar" || fail "the find bar did not show"
xdotool key g k s r m f g k s Return Escape z space
expect_saved "searching for Korean typed in the find bar" 'pppㅋ 글 ' '' '한 ' '' '한 글  한 글  한 글 '

echo "input method: Hangul through fcitx5 is saved as typed in the preview, at carets, over selections, in the find bar"
