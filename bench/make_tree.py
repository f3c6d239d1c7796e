#!/usr/bin/env python3
"""Generates a realistic notes-and-docs folder tree for the scan and ranking benchmarks.

    bench/make_tree.py DIR [--files 100000] [--folders 5000] [--seed 1]

DIR must not exist yet or be empty; put it under a temporary folder (mktemp -d), never in the repository.
The same seed always gives the same tree. Files are empty: the scan and the ranking never read them.
"""

import argparse
import os
import random
import sys

TOPICS = """docs notes api guide guides release design meeting meetings project projects draft drafts archive
research journal ideas reference team client clients product roadmap blog posts chapters book manual
tutorial tutorials howto internal public legal finance hiring onboarding ops infra backend frontend mobile
web data analytics security plans reviews retros rfcs proposals templates assets images diagrams
changelog wiki kb faq support sales marketing events talks papers courses lectures homework recipes travel
personal work health reading writing poems stories scripts config tools scratch inbox someday""".split()

WORDS = """readme index overview introduction summary notes todo plan agenda minutes decision architecture
setup install usage examples faq glossary changelog contributing license roadmap status report review
retro postmortem incident runbook checklist outline draft final summary-notes meeting-notes weekly monthly
quarterly annual budget proposal design api endpoints schema migration deployment testing performance
security privacy accessibility style-guide onboarding handbook policy process workflow release-notes
interview feedback goals okrs metrics dashboard research findings survey analysis ideas brainstorm journal
chapter section appendix bibliography references citations abstract conclusion methods results discussion""".split()

EXTENSIONS = [("md", 70), ("txt", 10), ("markdown", 3), ("png", 8), ("json", 4), ("pdf", 3), ("mkd", 2)]


def pick_extension(rng):
    roll = rng.randrange(sum(weight for _, weight in EXTENSIONS))
    for extension, weight in EXTENSIONS:
        if roll < weight:
            return extension
        roll -= weight
    return "md"


def file_stem(rng):
    kind = rng.randrange(10)
    if kind == 0:
        return rng.choice(["README", "index", "CHANGELOG", "TODO", "notes"])
    if kind <= 2:
        return f"{rng.randrange(2015, 2027)}-{rng.randrange(1, 13):02d}-{rng.randrange(1, 29):02d}-{rng.choice(WORDS)}"
    if kind <= 4:
        return f"{rng.choice(WORDS)}-{rng.randrange(1, 60):02d}"
    if kind <= 6:
        return f"{rng.choice(WORDS)}-{rng.choice(WORDS)}"
    if kind == 7:
        return f"{rng.choice(WORDS).capitalize()} {rng.choice(WORDS)}"
    return rng.choice(WORDS)


def unique(name, taken):
    candidate, counter = name, 2
    while candidate.lower() in taken:
        stem, dot, extension = name.rpartition(".")
        candidate = f"{stem} {counter}.{extension}" if dot else f"{name} {counter}"
        counter += 1
    taken.add(candidate.lower())
    return candidate


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--files", type=int, default=100_000)
    parser.add_argument("--folders", type=int, default=5_000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    os.makedirs(args.dir, exist_ok=True)
    if os.listdir(args.dir):
        sys.exit(f"make_tree: {args.dir} is not empty")

    folders = [("", 0)]  # (relative path, depth)
    names = {"": set()}
    while len(folders) < args.folders + 1:
        parent, depth = rng.choice(folders[: max(8, len(folders) // 2)]) if rng.random() < 0.4 else rng.choice(folders)
        if depth >= 4:
            continue
        name = unique(rng.choice(TOPICS) if rng.random() < 0.8 else f"{rng.choice(TOPICS)}-{rng.randrange(100)}", names[parent])
        path = f"{parent}/{name}" if parent else name
        os.mkdir(os.path.join(args.dir, path))
        folders.append((path, depth + 1))
        names[path] = set()

    for _ in range(args.files):
        parent, _depth = rng.choice(folders)
        name = unique(f"{file_stem(rng)}.{pick_extension(rng)}", names[parent])
        with open(os.path.join(args.dir, parent, name), "wb"):
            pass

    print(f"make_tree: {args.files} files in {args.folders} folders under {args.dir}", file=sys.stderr)


if __name__ == "__main__":
    main()
