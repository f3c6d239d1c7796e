#!/usr/bin/env python3
"""Kills Quillory with SIGKILL at random moments while it saves a file in place, starts it again and checks the file.

Two files of about 2 MB and 20 MB, each with a second hard link (so that every save is made in place): numbered lines
of text, after which the words typed collect at the start. Each round starts the program on one of them (that start
finishes or undoes what the previous round's kill interrupted), types a few words at the start, presses Ctrl+S and
kills the program at a random moment of the save: the moment is drawn from the time a save of that file takes here,
measured first. After each start it counts:

  mixed files    a file that is not a whole version: the words typed so far, then every numbered line as it was
  left behind    a backup copy beside a file, or a save's record or copy left in the recovery folder
  links broken   a file whose two names no longer name one file

Each is counted once and then put right, so that a round counts only what its own kill did. It also counts the kills
that landed in the middle of a save in place (its record was there after the kill) and, of those, the files that were
mixed at the kill, before the next start mended them. Unsaved words are not this script's
business (kill_during_typing.py counts them): the journal entries are removed before each start.

It needs Xvfb and xdotool; run it from the source tree after a build:

    bench/recovery/kill_during_save.py [--rounds 100] [--program build/default/app/quillory]
"""
import argparse
import os
import random
import re
import signal
import sys
import time
from pathlib import Path

from kill_during_typing import Desktop

WORDS = re.compile(rb"(u\d{5} )*")
SIZES = {"small.md": 2 * 1024 * 1024, "large.md": 20 * 1024 * 1024}


def body(size):
    """Numbered lines of about `size` bytes: a shifted or cut line shows at once."""
    lines = []
    total = 0
    number = 0
    while total < size:
        line = f"line {number:08d} of the text that a kill must never leave half old and half new\n".encode()
        lines.append(line)
        total += len(line)
        number += 1
    return b"".join(lines)


class Run(Desktop):
    def __init__(self, program):
        super().__init__(program)
        self.files = []
        self.bodies = {}
        for name, size in SIZES.items():
            path = self.work / name
            self.bodies[path] = body(size)
            path.write_bytes(self.bodies[path])
            os.link(path, self.work / f"link to {name}")
            self.files.append(path)
        self.next_word = 0
        self.save_time = {}
        self.counts = dict(rounds=0, interrupted_saves=0, mixed_at_kill=0, mixed_files=0, left_behind=0,
                           links_broken=0)

    def whole(self, path):
        data = path.read_bytes()
        body = self.bodies[path]
        return data.endswith(body) and WORDS.fullmatch(data[:len(data) - len(body)]) is not None

    def records(self):
        """The records and copies of saves in place in the recovery folder, and what was kept aside there."""
        if not self.recovery.exists():
            return []
        return [path for path in self.recovery.rglob("*")
                if path.suffix in (".save", ".backup") or (path.parent.name == "kept" and path.is_file())]

    def forget_journal(self):
        for entry in self.recovery.glob("*/*.journal") if self.recovery.exists() else []:
            if entry.parent.name != "kept":
                entry.unlink()

    def type_and_save(self, window):
        self.xdotool("key", "--window", window, "ctrl+Home")
        words = " ".join(f"u{self.next_word + index:05d}" for index in range(3)) + " "
        self.next_word += 3
        self.xdotool("type", "--delay", "10", words)
        self.xdotool("key", "ctrl+s")

    def wait_for_save(self, path, before, limit=60):
        """Seconds until the file holds more than `before` and no record is left; the save's time as a person meets it
        (from the key, that is, on top of the typing)."""
        start = time.monotonic()
        while time.monotonic() - start < limit:
            if path.stat().st_size > before and not self.records():
                return time.monotonic() - start
            time.sleep(0.01)
        raise SystemExit(f"a save of {path.name} did not end within {limit} s")

    def measure(self):
        for path in self.files:
            program, window = self.start(path)
            size = path.stat().st_size
            self.type_and_save(window)
            self.save_time[path] = self.wait_for_save(path, size)
            print(f"a save of {path.name} ({size / 1e6:.0f} MB) takes {self.save_time[path]:.2f} s", flush=True)
            program.kill()
            program.wait()

    def check(self):
        """What the last start left: whole files, no copies or records, both names one file. Whatever is found is
        counted and then put right, so that each round counts only what it did; whether anything was."""
        found = sum(self.counts[kind] for kind in ("mixed_files", "links_broken", "left_behind"))
        for path in self.files:
            if not self.whole(path):
                self.counts["mixed_files"] += 1
                print(f"mixed file after the restart: {path.name}", flush=True)
                with open(path, "r+b") as file:  # in place: the link stays
                    file.truncate(0)
                    file.write(self.bodies[path])
            link = self.work / f"link to {path.name}"
            if path.stat().st_ino != link.stat().st_ino:
                self.counts["links_broken"] += 1
                link.unlink()
                os.link(path, link)
        for path in [path for path in self.work.iterdir() if ".backup-" in path.name] + self.records():
            self.counts["left_behind"] += 1
            print(f"left behind: {path}", flush=True)
            path.unlink()
        return sum(self.counts[kind] for kind in ("mixed_files", "links_broken", "left_behind")) > found

    def round(self, path):
        self.forget_journal()
        program, window = self.start(path)
        if self.check():
            # The program read the file before it was put right: it starts again on the whole version.
            program.kill()
            program.wait()
            program, window = self.start(path)
        self.type_and_save(window)
        time.sleep(random.uniform(0, 1.2 * self.save_time[path]))
        os.kill(program.pid, signal.SIGKILL)
        program.wait()
        if any(record.suffix == ".save" for record in self.records()):
            self.counts["interrupted_saves"] += 1
            if not self.whole(path):
                self.counts["mixed_at_kill"] += 1
        self.counts["rounds"] += 1

    def last_start(self):
        self.forget_journal()
        program, _ = self.start(self.files[0])
        self.check()
        program.kill()
        program.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--program", default="build/default/app/quillory")
    arguments = parser.parse_args()
    run = Run(arguments.program)
    try:
        run.measure()
        for index in range(arguments.rounds):
            run.round(run.files[index % len(run.files)])
            if (index + 1) % 10 == 0:
                print(f"{index + 1} rounds: {run.counts}", flush=True)
        run.last_start()
    finally:
        run.close()
    counts = run.counts
    print(f"\nrounds {counts['rounds']}: kills in the middle of a save in place {counts['interrupted_saves']} "
          f"(files mixed at the kill {counts['mixed_at_kill']}); after the restart: mixed files "
          f"{counts['mixed_files']}, left behind {counts['left_behind']}, links broken {counts['links_broken']}")
    return 0 if counts["mixed_files"] == counts["left_behind"] == counts["links_broken"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
