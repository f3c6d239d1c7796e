#!/usr/bin/env bash
# The preview page's render times in the real engine, as the application configures it and with V8's
# default flags, in one run: prices the size-for-speed trade the preview makes for its memory.
#
#   bench/preview/render_in_engine.sh [path/to/bench_preview_page]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build/default/bench/app/bench_preview_page}
[[ -x "$bench" ]] || { echo "no executable at $bench (build first)"; exit 1; }
export QT_QPA_PLATFORM=offscreen

run() { "$bench" 2>/dev/null | grep ' chars:' || true; }
echo "as configured (V8 favours size):"
configured=$(QTWEBENGINE_CHROMIUM_FLAGS= run); echo "$configured"
echo "V8 defaults:"
# A later --js-flags replaces the preview's own.
defaults=$(QTWEBENGINE_CHROMIUM_FLAGS=--js-flags= run); echo "$defaults"
echo
python3 - "$configured" "$defaults" <<'PY'
import re, sys
def figures(text):
    return [tuple(map(float, f)) for f in re.findall(r'change -> DOM ([\d.]+) ms.*first screens ([\d.]+) ms, all rendered ([\d.]+) ms', text)]
for size, (ours, base) in zip(("150,000", "1,000,000"), zip(figures(sys.argv[1]), figures(sys.argv[2]))):
    print(f"{size:>9} chars, time with V8 favouring size / with V8 defaults: after an edit {ours[0] / base[0]:.2f}, "
          f"first screens {ours[1] / base[1]:.2f}, all rendered {ours[2] / base[2]:.2f}")
PY
