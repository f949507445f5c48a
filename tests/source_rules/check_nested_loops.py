#!/usr/bin/env python3
"""Fails on an event loop run inside a handler, and on a task whose failure
would vanish.

- A static file dialog (`QFileDialog::getOpenFileName` and its kin), an
  input dialog (`QInputDialog::getText` ...), a static message box
  (`QMessageBox::warning` ...) or an `exec()` of a dialog, a menu or an
  event loop runs a loop of its own with the window on the stack: when the
  session ends meanwhile, the window's parent is closed and deleted inside
  that loop, and with it the window still on the stack. Open the dialog
  with open() through KitDialogRunner (KitFileDialog for files), or a menu
  with popup(), and await the result.
- `QCoro::connect` on a task drops whatever the task fails with; start it
  with detachTask (core/utils/detach_task.h), which reports the failure and
  has a form with a callback guarded by its context object.

Comments and string literals are left out. The application's own loop
(`QApplication::exec()`) is the one loop allowed.

usage: check_nested_loops.py DIR...   (prints each place; exit status 1 if any)
"""
import os
import re
import sys

RULES = [
    (re.compile(r"\bQFileDialog\s*::\s*get\w*\s*\("), "static file dialog"),
    (re.compile(r"\bQInputDialog\s*::\s*get\w*\s*\("), "input dialog with its own event loop"),
    (re.compile(r"\bQMessageBox\s*::\s*(information|warning|critical|question|about|aboutQt)\s*\("),
     "static message box"),
    (re.compile(r"(\.|->)\s*exec\s*\("), "exec() runs an event loop of its own"),
    (re.compile(r"\bQCoro\s*::\s*connect\s*\("), "QCoro::connect drops the task's failure"),
]


def code_only(text):
    """The text with its comments and string and character literals blanked
    out, line breaks kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join("\n" if ch == "\n" else " " for ch in text[i:j]))
            i = j
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i)
            j = n if end < 0 else end + len(raw.group(1)) + 2
            out.append("".join("\n" if ch == "\n" else " " for ch in text[i:j]))
            i = j
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def findings(path):
    with open(path, encoding="utf-8") as f:
        text = code_only(f.read())
    for pattern, what in RULES:
        for match in pattern.finditer(text):
            yield text.count("\n", 0, match.start()) + 1, what


def check(roots):
    found = []
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    for line, what in sorted(findings(path)):
                        found.append((path, line, what))
    return found


def main(roots):
    found = check(roots)
    for path, line, what in found:
        print(f"{path}:{line}: {what}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
