#!/usr/bin/env python3
"""Turns a list of start-up functions into the list of code sections that
the client's link places first in its code (GNU ld input section lines,
spliced into the linker's own script by src/CMakeLists.txt).

    bench/startup/startup_sections.py BUILD_DIR FUNCTIONS OUTPUT

FUNCTIONS has one mangled name a line, in the order first run. Each is
looked up in the archives and objects the client links (read from the
build's link command); the section that defines it is listed once, in that
order. Sections of inline functions (.text.NAME, kept from whichever object
comes first) are matched by name in any file, the others by archive member.
"""
import os
import re
import subprocess
import sys

COMMON_TEXT = {".text", ".text.startup", ".text.hot", ".text.unlikely", ".text.exit"}


def link_inputs(build):
    command = subprocess.run(["ninja", "-C", build, "-t", "commands", "src/morlan_client"],
                             check=True, capture_output=True, text=True).stdout.strip().splitlines()[-1]
    inputs = []
    for word in command.split():
        if word.endswith((".a", ".o")) and not word.startswith("-"):
            path = word if os.path.isabs(word) else os.path.join(build, word)
            if os.path.exists(path):
                inputs.append(path)
    return inputs


def definitions(inputs):
    """Yields (file pattern, section, symbol) for every function defined."""
    for path in inputs:
        out = subprocess.run(["objdump", "-t", path], capture_output=True, text=True).stdout
        archive = os.path.basename(path) if path.endswith(".a") else None
        member = None if archive else os.path.basename(path)
        for line in out.splitlines():
            m = re.match(r"^(\S+\.o):\s+file format", line)
            if m:
                member = os.path.basename(m.group(1))
                continue
            if "\t" not in line:
                continue
            left, right = line.split("\t", 1)
            fields = left.split()
            if len(fields) < 3 or not fields[-1].startswith(".text"):
                continue
            names = right.split()
            if len(names) < 2:
                continue
            pattern = f"*{archive}:{member}" if archive else f"*{member}"
            yield pattern, fields[-1], names[-1]


def main():
    build, functions, output = sys.argv[1:4]
    order = [l.strip() for l in open(functions) if l.strip()]
    where = {}
    for pattern, section, symbol in definitions(link_inputs(build)):
        where.setdefault(symbol, []).append((pattern, section))
    seen = set()
    lines = []
    for name in order:
        for pattern, section in where.get(name, []):
            if section not in COMMON_TEXT:
                pattern = "*"
            if (pattern, section) not in seen:
                seen.add((pattern, section))
                lines.append(f"    {pattern}({section})")
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{len(lines)} sections for {len(order)} functions written to {output}")


if __name__ == "__main__":
    main()
