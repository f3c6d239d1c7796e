# What the end-to-end test scripts share: a scratch folder, the processes they start (ended in reverse order at
# exit), a failure that shows their logs, and a wait for a condition. Sourced; the script sets `deadline` first.
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
    exit 1
}

# Runs "$@" until it succeeds; false when `deadline` seconds pass first.
wait_for() {
    local end=$((SECONDS + deadline))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}
