#!/usr/bin/env python3
"""Fails on the temporaries GCC 12 destroys twice inside a co_await expression.

- A conditional expression: both of its operands are destroyed, the one never
  made included; a std::optional<QString> or a QString made there loses its
  data while a copy still uses it.
- A lambda that captures by value anything but `this`: its captures are
  destroyed twice; a captured QPointer releases its tracking block early
  (Qt then reports "shared QObject was deleted directly" and reads freed
  memory), a shared_ptr its object.
- A braced temporary (`f({.inn = inn})`, `QStringList{a, b}`): its members
  are destroyed twice; a QString in it loses a share of its data, which is
  then freed while another string still holds it.

Name the value or the lambda in a local before the co_await instead.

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


def captures_by_value(capture):
    """Whether a lambda capture list holds anything but `this` and references."""
    for item in capture.split(","):
        item = item.strip()
        if item and item != "this" and not item.startswith("&"):
            return True
    return False


def capturing_lambda(stmt):
    for match in re.finditer(r"\[([^\[\]]*)\]\s*(\(|\{|mutable|->)", stmt):
        before = stmt[: match.start()].rstrip()
        if before and (before[-1].isalnum() or before[-1] in ")]_"):
            continue  # a subscript, not a lambda
        if captures_by_value(match.group(1)):
            return True
    return False


def braced_temporary(stmt):
    """Whether the statement makes an object from a braced list; a brace that
    opens a lambda's body (after its parameters, captures, `mutable` or
    return type) does not count."""
    depth = 0
    for i, c in enumerate(stmt):
        if c == "}":
            depth -= 1
        if c != "{":
            continue
        depth += 1
        if depth > 1:
            continue
        before = stmt[:i].rstrip()
        if before.endswith((")", "]", "mutable")):
            continue
        if re.search(r"->\s*[\w:<>,\s*&]+$", before):
            continue
        return True
    return False


def findings(path):
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"//[^\n]*", "", text)
    # A macro's statement ends with the macro: its continued lines are
    # joined for the moment and a ';' closes it.
    text = text.replace("\\\n", "\x01")
    text = re.sub(r"(?m)^([ \t]*#[ \t]*define\b[^\n]*)$", r"\1;", text)
    text = text.replace("\x01", "\n")
    for match in re.finditer(r"\bco_await\b", text):
        whole = statement_after(text, match.end())
        line = text.count("\n", 0, match.start()) + 1
        if capturing_lambda(whole):
            yield line, "capturing lambda: " + " ".join(whole.split())[:100]
            continue
        literal_free = re.sub(r'"(\\.|[^"\\])*"', '""', whole)
        literal_free = re.sub(r"'(\\.|[^'\\])*'", "''", literal_free)
        if braced_temporary(literal_free):
            yield line, "braced temporary: " + " ".join(whole.split())[:100]
            continue
        stmt = without_nested_bodies(whole)
        stmt = re.sub(r'"(\\.|[^"\\])*"', '""', stmt)
        stmt = re.sub(r"'(\\.|[^'\\])*'", "''", stmt)
        stmt = stmt.replace("::", "")
        if re.search(r"\?[^?;]*:", stmt):
            yield line, "conditional expression: " + " ".join(stmt.split())[:100]


def main(roots):
    found = 0
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                for line, stmt in findings(path):
                    print(f"{path}:{line}: inside co_await, {stmt}")
                    found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
