#!/usr/bin/env python3
"""Writes the manual page vantor.6 from the game's own --help and --version texts.

make_man_page.py VANTOR OUT: runs VANTOR --help and VANTOR --version and turns them into roff:
the first line is the description, "Usage:" the synopsis, "Options:" the options, and every later
"Heading:" paragraph of the footer a section of its own (EXIT STATUS, FILES, ENVIRONMENT, EXAMPLES
for the headings below; any other heading in capitals).
"""

import re
import subprocess
import sys

SECTION_NAMES = {"Exit codes": "EXIT STATUS", "Files and folders": "FILES"}


def roff_escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # A line that begins with a dot or an apostrophe would be read as a request.
    return "\\&" + text if text.startswith((".", "'")) else text


def split_sections(help_text):
    """[(heading, [lines])] in order; the lines before the first heading go under ''."""
    sections = [("", [])]
    for line in help_text.splitlines():
        match = re.fullmatch(r"([A-Z][A-Za-z ]*):(?: (.*))?", line)
        if match and not line.startswith(" "):
            sections.append((match.group(1), [match.group(2)] if match.group(2) else []))
        else:
            sections[-1][1].append(line)
    return sections


def tagged_paragraphs(lines):
    """Two-column lines ("  TAG   TEXT", continuations indented further) as .TP paragraphs."""
    out = []
    for line in lines:
        if not line.strip():
            continue
        stripped = line.strip()
        indent = len(line) - len(line.lstrip())
        if indent > 2 and out:  # a continuation of the text column
            out.append(roff_escape(stripped))
            continue
        parts = re.split(r"\s{2,}", stripped, maxsplit=1)
        out.append(".TP")
        out.append("\\fB" + roff_escape(parts[0]) + "\\fR")
        if len(parts) > 1:
            out.append(roff_escape(parts[1]))
    return out


def man_page(help_text, version_text):
    # CLI11's first line is the description ("Name: what it is"), which must not read as a heading.
    description, _, rest = help_text.partition("\n")
    sections = split_sections(rest)
    version = version_text.strip().split()[-1]
    lines = [
        f'.TH VANTOR 6 "" "vantor {version}" "Games"',
        ".SH NAME",
        "vantor \\- " + roff_escape(description.split(": ", 1)[-1]),
    ]
    for heading, body in sections[1:]:
        if heading == "Usage":
            lines += [".SH SYNOPSIS", ".B vantor", roff_escape(body[0].split(" ", 1)[1] if body else "")]
            lines += [".SH DESCRIPTION", roff_escape(description) + "."]
        elif heading == "Options":
            lines += [".SH OPTIONS"] + tagged_paragraphs(body)
        elif heading == "Examples":
            lines += [".SH EXAMPLES"]
            for line in body:
                if line.strip():
                    lines += [".PP", ".nf", roff_escape(line.strip()), ".fi"]
        else:
            lines += [".SH " + SECTION_NAMES.get(heading, heading.upper())] + tagged_paragraphs(body)
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 3:
        print("usage: make_man_page.py VANTOR OUT", file=sys.stderr)
        return 2
    run = lambda flag: subprocess.run([argv[1], flag], check=True, capture_output=True, text=True).stdout
    with open(argv[2], "w", encoding="utf-8") as file:
        file.write(man_page(run("--help"), run("--version")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
