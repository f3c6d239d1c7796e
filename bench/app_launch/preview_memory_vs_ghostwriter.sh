#!/usr/bin/env bash
# Memory of Quillory with its preview shown against ghostwriter, both started the same way in one run
# under Xvfb. Prints each figure beside the budget and the ratio Quillory / ghostwriter.
#
#   bench/app_launch/preview_memory_vs_ghostwriter.sh [path/to/quillory]
#
# Quillory opens a moderately rich document (headings, lists, tasks, tables, code, maths, Mermaid
# diagrams, alerts, footnotes, a picture) in one window side by side with its rendered preview;
# ghostwriter opens nothing and then the same document. Once the whole process tree is settled (idle
# CPU), its memory is taken two ways: the sum of every process's resident set (pages shared between
# the processes of the tree count once per process) and the sum of proportional set sizes (each
# shared page divided among the processes that map it: what the tree really costs). The budget is
# checked against the proportional figure; both are printed.
set -euo pipefail
extra_tools=convert
source "$(dirname "$0")/session.sh"

# The document: about 60 kB of varied Markdown and a picture beside it, generated, never stored.
rich=$work/rich.md
convert -size 320x180 gradient:steelblue-orange "$work/picture.png"
python3 - "$rich" <<'PY'
import sys
parts = []
for n in range(1, 41):
    parts.append(f"""## Section {n}

Some *emphasis*, **strong** text, `inline code` and a [link](https://example.com/{n}).[^n{n}]

- item one
- [ ] open task {n}
- [x] done task {n}
  - nested item

| Name | Value | Note |
|------|------:|------|
| alpha | {n} | first |
| beta | {n * 2} | second |

```python
def section_{n}(x):
    return x * {n}
```

Inline maths $e^{{i\\pi}} + {n} = {n - 1}$ and a block:

$$
\\sum_{{k=1}}^{{{n}}} k = \\frac{{{n}({n}+1)}}{{2}}
$$

> [!NOTE]
> An alert in section {n}.

[^n{n}]: Footnote {n}.

""")
    if n % 10 == 1:
        parts.append(f"""```mermaid
graph LR
  A{n}[Source] --> B{n}[Preview]
  B{n} --> C{n}{{Done?}}
```

![Picture {n}](picture.png)

""")
open(sys.argv[1], "w").write("# Rich document\n\n" + "".join(parts))
PY

# Resident and proportional memory of the tree in KiB: "rss pss".
memory() {
    local r=0 s=0 v w
    for p in $(tree "$1"); do
        v=$(awk '/^VmRSS/ {print $2}' /proc/$p/status 2>/dev/null)
        w=$(awk '/^Pss:/ {print $2}' /proc/$p/smaps_rollup 2>/dev/null)
        r=$((r + ${v:-0})); s=$((s + ${w:-0}))
    done
    echo "$r $s"
}

# Starts a program in a fresh home (see session.sh); sets $app.
launch() {
    fresh_home
    # Side by side: the source and its rendered preview.
    printf '[General]\nmode=1\n' > "$home/config/Quillory/Quillory.conf"
    in_home "$@"
}

# Waits for a window, then until the tree used at most 2 % of one core over a second (a caret blink
# costs a tick now and then); prints its memory then, and the peak seen meanwhile: "rss pss peakRss".
settled() {
    local hz previous current peak=0 started r s
    hz=$(getconf CLK_TCK)
    started=$(now)
    until xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1; do sleep 0.05; done
    previous=$(ticks "$app")
    while true; do
        sleep 1
        current=$(ticks "$app")
        read -r r s < <(memory "$app")
        (( r > peak )) && peak=$r
        if (( (current - previous) * 1000 / hz <= 20 )) || (( ($(now) - started) > 40000000000 )); then
            echo "$r $s $peak"
            return
        fi
        previous=$current
    done
}

stop() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=; sleep 0.5; }

mib() { echo $(( $1 / 1024 )); }
ratio() { python3 -c "print(f'{$1 / max($2, 1):.2f}')"; }

declare -A result
record() {
    local name=$1 r s peak
    read -r r s peak < <(settled)
    result[$name.rss]=$(mib "$r"); result[$name.pss]=$(mib "$s"); result[$name.peak]=$(mib "$peak")
    stop
}

launch "$quillory" "$rich"; record quillory
launch "$ghostwriter"; record empty
launch "$ghostwriter" "$rich"; record same

printf '%-58s %9s %9s %9s\n' "process tree memory, settled (MiB)" "PSS" "RSS sum" "peak RSS"
row() { printf '%-58s %9s %9s %9s\n' "$1" "${result[$2.pss]}" "${result[$2.rss]}" "${result[$2.peak]}"; }
row "Quillory, rich document beside its preview" quillory
row "ghostwriter, empty" empty
row "ghostwriter, the same document" same
echo
printf '%-58s %9s %9s\n' "ratio Quillory / ghostwriter" "PSS" "RSS sum"
printf '%-58s %9s %9s\n' "against ghostwriter empty" "$(ratio "${result[quillory.pss]}" "${result[empty.pss]}")" \
    "$(ratio "${result[quillory.rss]}" "${result[empty.rss]}")"
printf '%-58s %9s %9s\n' "against ghostwriter with the same document" "$(ratio "${result[quillory.pss]}" "${result[same.pss]}")" \
    "$(ratio "${result[quillory.rss]}" "${result[same.rss]}")"
verdict="within"; (( result[quillory.pss] > 300 )) && verdict="OVER"
echo
echo "budget: Quillory with the preview shown ≤ 300 MiB (PSS of the tree): ${result[quillory.pss]} MiB, $verdict"
