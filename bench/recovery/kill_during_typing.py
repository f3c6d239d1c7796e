#!/usr/bin/env python3
"""Kills Quillory with SIGKILL at random moments while it types and saves, then checks what is left on disk.

Each round starts the program on notes.md (so it recovers what the previous round left), types numbered words into
notes.md (saving now and then with Ctrl+S) or into a new untitled document, and kills it after a random time. Then:

  truncated files    notes.md is not a whole saved version (it must read "<words># Kill test\\nEND\\n")
  broken journals    a journal entry that is not whole (the program would keep it aside, never take it for valid)
  documents lost     a document whose words typed more than --tolerance seconds before the kill are neither in its
                     journal entry nor in its file
  not taken over     a journal entry that the next start did not take into its own session

It needs Xvfb and xdotool; run it from the source tree after a build:

    bench/recovery/kill_during_typing.py [--rounds 200] [--program build/default/app/quillory]
"""
import argparse
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

MAGIC = b"Quillory recovery journal 1\n"
HEADER = b"# Kill test\n"
FOOTER = b"END\n"
SAVED = re.compile(rb"^[u0-9 ]*" + re.escape(HEADER + FOOTER) + rb"$")  # a save may catch a word half typed
WORD = re.compile(rb"u(\d{5}) ")


def decode(data):
    """The entry's fields and text, or None when it is not a whole entry."""
    if not data.startswith(MAGIC):
        return None
    end = data.find(b"\n", len(MAGIC))
    if end < 0:
        return None
    try:
        fields = json.loads(data[len(MAGIC):end])
    except ValueError:
        return None
    text = data[end + 1:]
    if int(fields.get("length", -1)) != len(text) or hashlib.sha256(text).hexdigest() != fields.get("sha256"):
        return None
    return fields, text


def free_display():
    for number in range(90, 200):
        if not Path(f"/tmp/.X{number}-lock").exists() and not Path(f"/tmp/.X11-unix/X{number}").exists():
            return number
    raise SystemExit("no free X display")


class Desktop:
    """A display and a home of the program's own: Xvfb, private configuration, state and runtime folders, and the
    program started on a file. The benchmarks that kill the program share it."""

    def __init__(self, program):
        self.program = str(Path(program).resolve())
        self.root = Path(tempfile.mkdtemp(prefix="quillory-kill-"))
        self.state = self.root / "state"
        self.recovery = self.state / "quillory" / "recovery"
        self.work = self.root / "work"
        self.work.mkdir()
        config = self.root / "config" / "Quillory"
        config.mkdir(parents=True)
        (config / "Quillory.conf").write_text("[General]\nmode=0\n")  # source mode: no web engine to wait for
        runtime = self.root / "runtime"
        runtime.mkdir(mode=0o700)
        self.display = free_display()
        self.xvfb = subprocess.Popen(["Xvfb", f":{self.display}", "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        self.env = dict(os.environ, DISPLAY=f":{self.display}", HOME=str(self.root), XDG_CONFIG_HOME=str(self.root / "config"),
                        XDG_STATE_HOME=str(self.state), XDG_RUNTIME_DIR=str(runtime), QT_QPA_PLATFORM="xcb",
                        QTWEBENGINE_DISABLE_SANDBOX="1")

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def xdotool(self, *arguments, timeout=10):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True, timeout=timeout)

    def start(self, path):
        """The program, started on `path`, and the id of its window once it shows, focused."""
        log = self.root / "program.log"
        with open(log, "ab") as output:
            program = subprocess.Popen([self.program, str(path)], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=output)
        try:
            window = self.xdotool("search", "--sync", "--onlyvisible", "--name", re.escape(path.name),
                                  timeout=180).stdout.split()
        except subprocess.TimeoutExpired:
            window = []
        if not window:
            program.kill()
            said = log.read_text(errors="replace").splitlines()[-5:]
            raise SystemExit(f"the program showed no window (exit status {program.wait()}): {said}")
        self.xdotool("windowfocus", "--sync", window[0])
        return program, window[0]


class Run(Desktop):
    def __init__(self, program, tolerance):
        super().__init__(program)
        self.tolerance = tolerance
        self.notes = self.work / "notes.md"
        self.notes.write_bytes(HEADER + FOOTER)
        self.next_word = 0
        self.titled_words = {}  # word number -> time typed, for notes.md
        self.counts = dict(rounds=0, truncated_files=0, broken_journals=0, documents_lost=0, not_taken_over=0)
        self.worst_loss = 0.0

    def entries(self):
        """Every journal entry of every session (not the kept-aside ones), as (path, fields, text) or (path, None)."""
        found = []
        if not self.recovery.exists():
            return found
        for session in self.recovery.iterdir():
            if not session.is_dir() or session.name == "kept":
                continue
            for entry in session.glob("*.journal"):
                decoded = decode(entry.read_bytes())
                found.append((entry, *(decoded or (None, None))))
        return found

    def type_words(self, words, stop, saves):
        while not stop.is_set():
            number = self.next_word
            self.next_word += 1
            if self.xdotool("type", "--delay", "20", f"u{number:05d} ").returncode != 0:
                return
            words[number] = time.monotonic()
            if saves and random.random() < 0.08:
                self.xdotool("key", "ctrl+s")

    def round(self):
        before = {fields["path"] if fields else None: text for _, fields, text in self.entries() if fields}
        program, window = self.start(self.notes)
        time.sleep(0.3)
        self.check_taken_over(before)
        # The untitled documents recovered from the round before have been checked: the user throws them away.
        untitled = random.random() < 0.3
        if untitled:
            self.xdotool("key", "ctrl+n")
            time.sleep(0.3)
            words = {}
        else:
            self.xdotool("key", "ctrl+Home")
            words = self.titled_words
        stop = threading.Event()
        typist = threading.Thread(target=self.type_words, args=(words, stop, not untitled))
        typist.start()
        time.sleep(random.uniform(0.2, 3.0))
        os.kill(program.pid, signal.SIGKILL)
        killed = time.monotonic()
        program.wait()
        stop.set()
        typist.join()
        self.check(words if untitled else None, killed)
        self.counts["rounds"] += 1

    def check_taken_over(self, before):
        """The entries found before the start are now in the running instance's session (or gone, saved)."""
        after = {fields["path"] if fields else None: text for _, fields, text in self.entries() if fields}
        for path, text in before.items():
            if path == str(self.notes) and text == self.notes.read_bytes():
                continue  # a save ended just before the kill: the file is the document
            if after.get(path) != text and not (path is None and text in after.values()):
                self.counts["not_taken_over"] += 1

    def check(self, untitled_words, killed):
        saved = self.notes.read_bytes()
        if not SAVED.match(saved):
            self.counts["truncated_files"] += 1
            print(f"truncated file: {saved[-60:]!r}")
        entries = self.entries()
        self.counts["broken_journals"] += sum(1 for _, fields, _ in entries if fields is None)
        texts = {fields["path"]: text for _, fields, text in entries if fields}
        titled = texts.get(str(self.notes), saved)
        self.account(self.titled_words, titled, killed, "notes.md")
        if untitled_words is not None:
            self.account(untitled_words, texts.get("", b""), killed, "untitled")
        # The untitled drafts have been checked; they would pile up round after round.
        for entry, fields, _ in entries:
            if fields and fields["path"] == "":
                entry.unlink()

    def account(self, words, text, killed, name):
        present = {int(number) for number in WORD.findall(text)}
        missing = {number: typed for number, typed in words.items() if number not in present}
        # Words the program lost within the tolerance (or never received) are not expected in later rounds.
        for number in missing:
            del words[number]
        if not missing:
            return
        loss = killed - min(missing.values())
        self.worst_loss = max(self.worst_loss, loss)
        if loss > self.tolerance:
            self.counts["documents_lost"] += 1
            print(f"{name}: words typed {loss:.2f} s before the kill are gone")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--program", default="build/default/app/quillory")
    parser.add_argument("--tolerance", type=float, default=2.0,
                        help="seconds of typing before the kill that may be lost (the journal's delay and its write)")
    arguments = parser.parse_args()
    run = Run(arguments.program, arguments.tolerance)
    try:
        for index in range(arguments.rounds):
            run.round()
            if (index + 1) % 20 == 0:
                print(f"{index + 1} rounds: {run.counts}", flush=True)
    finally:
        run.close()
    counts = run.counts
    print(f"\nrounds {counts['rounds']}: documents lost {counts['documents_lost']}, truncated files "
          f"{counts['truncated_files']}, broken journals {counts['broken_journals']}, entries not taken over "
          f"{counts['not_taken_over']}; longest stretch of typing lost {run.worst_loss:.2f} s")
    return 0 if counts["documents_lost"] == counts["truncated_files"] == counts["broken_journals"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
