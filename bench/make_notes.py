#!/usr/bin/env python3
"""Generates a folder of Markdown notes with text in them, for the folder text search benchmark.

    bench/make_notes.py DIR [--megabytes 203] [--seed 1]

About 20,000 notes of prose, lists and code in 400 folders. The word "meeting" is common (most notes hold it);
the word "xylograph" occurs exactly 300 times and "zeugma" exactly 150 times, in notes picked at random, so a search
for either reads every file, and one for "zeugma" finds all of its matches within the 200 rows a search shows.
DIR must not exist yet or be empty; put it under a temporary folder (mktemp -d), never in the repository.
The same seed always gives the same notes.
"""

import argparse
import os
import random
import sys

COMMON = "meeting"
RARE = "xylograph"
RARE_COUNT = 300
SCARCE = "zeugma"
SCARCE_COUNT = 150

WORDS = """the a of to and in is that for it as with on be by this are from at or an was but not have
project design release notes plan review draft agenda decision status report team client roadmap budget
research summary follow-up question answer idea sketch outline chapter section figure table result method
data analysis metric goal issue task deadline schedule update change version branch build deploy test
café naïve résumé über straße 会議 메모 идея""".split()

FOLDERS = """docs notes journal meetings projects archive drafts research ideas reference team clients
product roadmap planning reviews retros wiki kb support personal reading writing""".split()


def sentence(rng, common):
    words = [rng.choice(WORDS) for _ in range(rng.randrange(6, 18))]
    if common and rng.random() < 0.3:
        words[rng.randrange(len(words))] = COMMON
    text = " ".join(words)
    return text[0].upper() + text[1:] + "."


def paragraph(rng):
    kind = rng.randrange(10)
    if kind == 0:
        return "\n".join(f"- {sentence(rng, True)}" for _ in range(rng.randrange(2, 6)))
    if kind == 1:
        return "```\n" + "\n".join(f"let value{i} = compute({i})" for i in range(rng.randrange(2, 6))) + "\n```"
    if kind == 2:
        return f"## {sentence(rng, False)[:-1]}"
    return " ".join(sentence(rng, True) for _ in range(rng.randrange(2, 7)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--megabytes", type=int, default=203)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    os.makedirs(args.dir, exist_ok=True)
    if os.listdir(args.dir):
        sys.exit(f"make_notes: {args.dir} is not empty")

    folders = [""]
    for i in range(400):
        parent = rng.choice(folders[: max(4, len(folders))])
        path = os.path.join(parent, f"{rng.choice(FOLDERS)}-{i}")
        os.makedirs(os.path.join(args.dir, path))
        folders.append(path)

    pool = [paragraph(rng) for _ in range(4000)]
    budget = args.megabytes * 1024 * 1024
    notes = []
    total = 0
    while total < budget:
        parts = [f"# {sentence(rng, False)[:-1]}"] + [rng.choice(pool) for _ in range(rng.randrange(6, 40))]
        notes.append(parts)
        total += sum(len(part.encode()) + 2 for part in parts)

    # The rare word, each time in a random note at a random place.
    for _ in range(RARE_COUNT):
        parts = rng.choice(notes)
        at = rng.randrange(1, len(parts) + 1)
        parts.insert(at, f"A line about the {RARE} we found.")
    # Drawn apart from the rest, so that the notes stay as they were without it.
    scarce_rng = random.Random(args.seed + 1)
    for _ in range(SCARCE_COUNT):
        parts = scarce_rng.choice(notes)
        parts.insert(scarce_rng.randrange(1, len(parts) + 1), f"The {SCARCE} in the last line.")

    for index, parts in enumerate(notes):
        path = os.path.join(args.dir, rng.choice(folders), f"note-{index:05d}.md")
        with open(path, "w", encoding="utf-8") as note:
            note.write("\n\n".join(parts) + "\n")

    print(f"make_notes: {len(notes)} notes, {total // (1024 * 1024)} MB under {args.dir}; "
          f"common word '{COMMON}', rare words '{RARE}' ({RARE_COUNT} times) and '{SCARCE}' ({SCARCE_COUNT} times)", file=sys.stderr)


if __name__ == "__main__":
    main()
