"""Prints the figures of split_vs_ghostwriter.sh beside their budgets, with the ratio Quillory / ghostwriter.

    split_report.py RESULTS LOAD

RESULTS holds "name value" lines ("-": not measured, ">N": not within the N ms waited); LOAD is the
machine's load average at the end of the run.
"""
import sys

sizes = [("150 k", "150000"), ("1 M", "1000000"), ("10 M", "10000000")]
# (label, figure, budget in each size that has one; None: a figure without budget or ratio)
rows = [
    ("opened: idle after the window was shown", "opened", None),
    ("key 3 s after switching → source drawn, median", "sourceEarly", {size: 16 for _, size in sizes}),
    ("key 3 s after switching → preview shows it, median", "previewEarly", {}),
    ("key 3 s after switching → preview shows it, p95", "preview95Early", {"10000000": 300}),
    ("keys 3 s after switching never shown (10 s)", "neverEarly", None),
    ("key when settled → source drawn, median", "source", {size: 16 for _, size in sizes}),
    ("key when settled → source drawn, p95", "source95", {}),
    ("key when settled → preview shows it, median", "preview", {"1000000": 50, "10000000": 150}),
    ("key when settled → preview shows it, p95", "preview95", {"10000000": 300}),
    ("keys when settled never shown (10 s)", "never", None),
    ("worst stall, 10 s of typing at 10/s", "stall", {size: 50 for _, size in sizes}),
    ("preview's first screen after switching", "shown", {"10000000": 1000}),
    ("page processes idle after switching", "settled", {"10000000": 10000}),
    ("process tree resident (MiB, sum), settled", "rss", {}),
    ("process tree proportional (MiB), settled", "pss", {"10000000": 600}),
    ("process tree proportional (MiB), after 20 keys", "pssTyped", {"10000000": 600}),
]


def read(path):
    figures = {}
    with open(path) as results:
        for line in results:
            name, _, value = line.strip().partition(" ")
            figures[name] = value
    return figures


def number(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def shown(value):
    amount = number(value)
    if amount is None:
        return value or "-"
    return f"{amount:.0f}" if amount >= 100 or amount == int(amount) else f"{amount:.1f}"


def main():
    figures = read(sys.argv[1])
    print(f"Split mode, one run (load average {sys.argv[2]}); times in ms unless marked; budget in brackets")
    header = f"{'figure':44}" + "".join(f"{label:>15}" for label, _ in sizes)
    header += f"{'gw 1 M':>10}{'gw 10 M':>10}{'ratio 1 M':>11}{'ratio 10 M':>11}"
    print(header)
    over = []
    for label, key, budgets in rows:
        line = f"{label:44}"
        for size_label, size in sizes:
            value = figures.get(f"quillory.{size}.{key}")
            cell = shown(value)
            if budgets and size in budgets:
                cell += f" [{budgets[size]}]"
                amount = number(value)
                # A size this run did not measure is no figure over budget.
                if value is not None and (amount is None or amount > budgets[size]):
                    over.append(f"{label} at {size_label}: {shown(value)} (budget {budgets[size]})")
            line += f"{cell:>15}"
        for size in ("1000000", "10000000"):
            line += f"{shown(figures.get(f'ghostwriter.{size}.{key}')):>10}"
        for size in ("1000000", "10000000"):
            if budgets is None:
                line += f"{'':>11}"
                continue
            ours = number(figures.get(f"quillory.{size}.{key}"))
            theirs = number(figures.get(f"ghostwriter.{size}.{key}"))
            bound = number((figures.get(f"ghostwriter.{size}.{key}") or "").lstrip(">"))
            if ours is not None and theirs:
                ratio = f"{ours / theirs:.2f}"
            elif ours is not None and bound and str(figures.get(f"ghostwriter.{size}.{key}")).startswith(">"):
                ratio = f"<{ours / bound:.3f}"
            else:
                ratio = "-"
            line += f"{ratio:>11}"
        print(line)
    for size in ("1000000", "10000000"):
        if figures.get(f"ghostwriter.{size}.note"):
            print(f"ghostwriter {size} characters: {figures[f'ghostwriter.{size}.note'].replace('_', ' ')}")
    print()
    print("over budget: " + ("; ".join(over) if over else "nothing"))


main()
