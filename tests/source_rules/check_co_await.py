#!/usr/bin/env python3
"""Fails on a conditional expression inside a co_await expression.

GCC 12 destroys both operands of a conditional expression that stands inside
a co_await expression, the operand that was never made included: a
std::optional<QString> or a QString made there loses its data while a copy
still uses it. Name the value in a local before the co_await instead.

usage: check_co_await.py DIR...   (prints each place; exit status 1 if any)
"""
import os
import re
import sys


def statement_after(text, start):
    """The rest of the statement that begins at `start`, up to its ';' at depth 0."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                break
        elif c == ";" and depth == 0:
            break
        i += 1
    return text[start:i]


def without_nested_bodies(stmt):
    """Drops the bodies of lambdas in the statement: their own expressions
    are not part of the awaited one."""
    out = []
    depth = 0
    for c in stmt:
        if c == "{":
            depth += 1
            continue
        if c == "}":
            depth -= 1
            continue
        if depth == 0:
            out.append(c)
    return "".join(out)


def findings(path):
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"//[^\n]*", "", text)
    for match in re.finditer(r"\bco_await\b", text):
        stmt = without_nested_bodies(statement_after(text, match.end()))
        stmt = re.sub(r'"(\\.|[^"\\])*"', '""', stmt)
        stmt = re.sub(r"'(\\.|[^'\\])*'", "''", stmt)
        stmt = stmt.replace("::", "")
        if re.search(r"\?[^?;]*:", stmt):
            line = text.count("\n", 0, match.start()) + 1
            yield line, " ".join(stmt.split())[:120]


def main(roots):
    found = 0
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                for line, stmt in findings(path):
                    print(f"{path}:{line}: conditional expression inside co_await: {stmt}")
                    found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
