#!/usr/bin/env python3
"""docs_commands.py SOURCE_ROOT VANTOR: every `vantor` and `scripts/play` command line in the code
blocks (fenced or indented) of README.md and docs/*.md runs headless, with a short time limit in
place of its own, and must not exit with an error.

Continuation lines ending in a backslash are joined and the line is split into words as a shell
would; of a chain ("a && b"), only the game's commands run. `vantor` is the built binary;
`scripts/play` runs it through the script without building. A line with a word in brackets is a
synopsis and is left out. Each command runs in a folder of its own whose entries link to the
source tree's, so that it reads the files it names and writes nowhere in the tree.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

TIME_LIMIT = ["--seconds", "3"]
SEPARATORS = {"&&", "||", ";", "|"}


def code_lines(text):
    """The lines of the fenced and indented code blocks of a Markdown text."""
    lines = text.splitlines()
    fenced = False
    previous_blank = True
    in_indented = False
    for line in lines:
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            yield line
        elif line.startswith("    ") and (previous_blank or in_indented):
            in_indented = True
            yield line[4:]
        else:
            in_indented = in_indented and line.strip() == ""
        previous_blank = line.strip() == ""


def command_lines(text):
    """Code lines with their continuation lines joined."""
    pending = ""
    for line in code_lines(text):
        stripped = line.rstrip()
        if stripped.endswith("\\"):
            pending += stripped[:-1] + " "
            continue
        yield re.sub(r"^\$\s+", "", (pending + stripped).strip())  # a shell prompt is not part of the command
        pending = ""
    if pending:
        yield pending.strip()


GAME_COMMAND = re.compile(r"(^|[;&|]\s*)(\S*/)?(scripts/play|vantor)(\s|$)")


def game_commands(line):
    """The game's commands of one shell line, each as a list of words."""
    if not GAME_COMMAND.search(line):
        return
    lexer = shlex.shlex(line, posix=True, punctuation_chars=";&|")
    lexer.whitespace_split = True
    lexer.commenters = "#"
    command = []
    for word in list(lexer) + [";"]:
        if word in SEPARATORS:
            if command and Path(command[0]).name in ("vantor", "play") and (
                command[0] == "vantor" or command[0].endswith("scripts/play")
            ):
                if not any(w.startswith("[") for w in command[1:]):
                    yield command
            command = []
        else:
            command.append(word)


def without_time_limit(words):
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in ("--frames", "--seconds"):
            skip = True
        elif not re.match(r"--(frames|seconds)=", word):
            kept.append(word)
    return kept


def main():
    root = Path(sys.argv[1]).resolve()
    vantor = Path(sys.argv[2]).resolve()
    documents = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["PLAY_BUILD_DIR"] = str(vantor.parent.parent)
    failures = 0
    ran = 0
    for document in documents:
        for line in command_lines(document.read_text(encoding="utf-8")):
            try:
                commands = list(game_commands(line))
            except ValueError as error:
                failures += 1
                print(f"{document.relative_to(root)}: `{line}` is not a shell command line: {error}")
                continue
            for words in commands:
                with tempfile.TemporaryDirectory(prefix="vantor-docs-") as folder:
                    work = Path(folder)
                    for entry in root.iterdir():
                        if entry.name not in ("build", ".git"):
                            (work / entry.name).symlink_to(entry)
                    for kind in ("CONFIG", "DATA", "STATE"):
                        env[f"XDG_{kind}_HOME"] = str(work / f"xdg-{kind.lower()}")
                    program = str(vantor) if words[0] == "vantor" else words[0]
                    args = [program] + without_time_limit(words[1:]) + TIME_LIMIT
                    result = subprocess.run(args, cwd=work, env=env, capture_output=True, text=True, timeout=120)
                    ran += 1
                    print(f"{document.relative_to(root)}: {shlex.join(words)}: exit code {result.returncode}")
                    if result.returncode != 0:
                        failures += 1
                        print(f"{document.relative_to(root)}: `{line}` exited with {result.returncode}:")
                        print(result.stdout[-2000:] + result.stderr[-2000:])
    print(f"{ran} commands run, {failures} failed")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
