# Shared by the launch benchmarks (sourced): checks what they need, starts a private Xvfb display and
# cleans up on exit. Reads the optional path to quillory from $1 and extra tools from $extra_tools; sets
# root, quillory, ghostwriter, work (a temporary folder) and DISPLAY. A started program's PID goes in
# $app so that it is ended on exit too. Also gives now, tree and ticks for timing a process tree.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$root/scripts/install-dependencies" "$root/packaging/bench-packages.txt"
quillory=${1:-$root/build/default/app/quillory}
ghostwriter=$(command -v ghostwriter || true)
[[ -x "$quillory" ]] || { echo "no executable at $quillory (build first)"; exit 1; }
[[ -n "$ghostwriter" ]] || { echo "ghostwriter is missing (scripts/install-dependencies packaging/bench-packages.txt)"; exit 1; }
for tool in Xvfb xdotool ${extra_tools:-}; do command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }; done

work=$(mktemp -d)
display=${BENCH_DISPLAY:-:$((90 + RANDOM % 9))}  # BENCH_DISPLAY: a display of your own
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    # The whole tree: the web engine's processes too.
    [[ -n "${app:-}" ]] && kill $(tree "$app") 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# Chromium refuses to run as root without this; both programs embed it.
(( EUID == 0 )) && export QTWEBENGINE_DISABLE_SANDBOX=1
sleep 1

now() { date +%s%N; }

# Every process of the tree rooted at $1.
tree() {
    local pids=$1 frontier=$1 next
    while [[ -n "$frontier" ]]; do
        next=$(for p in $frontier; do cat /proc/$p/task/*/children 2>/dev/null; done | tr '\n' ' ')
        pids="$pids $next"
        frontier=$next
    done
    echo $pids
}

# CPU ticks used so far by the tree.
ticks() { local t=0 v; for p in $(tree "$1"); do v=$(awk '{print $14 + $15}' /proc/$p/stat 2>/dev/null); t=$((t + ${v:-0})); done; echo $t; }

# Makes a fresh home for one program start: settings, runtime, state, data and cache folders of its own, so
# it never hands its paths to an instance already running for this user and recovers no documents another
# run left. Sets $home; the settings are written by the caller, then the program started with `in_home`.
fresh_home() {
    home=$work/home-$RANDOM
    mkdir -p "$home/config/Quillory" "$home/config/ghostwriter" "$home/runtime" "$home/state" "$home/data" "$home/cache"
    chmod 700 "$home/runtime"
}

# Starts a program in $home in the background, its output in $home/log; sets $app.
in_home() {
    XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime XDG_STATE_HOME=$home/state XDG_DATA_HOME=$home/data \
        XDG_CACHE_HOME=$home/cache "$@" >"$home/log" 2>&1 &
    app=$!
}
