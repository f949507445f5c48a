#!/usr/bin/env python3
"""Fails where a text key would be shown as it is written: a key marker
(TR_KEY, ERR_KEY, EVENT_KEY) that reaches a view that shows its text as
given, without a lookup.

- `MyText::data(...)`, a `QLabel` made with a text, a Qt text setter
  (`setPlaceholderText`, `setToolTip`, `setWindowTitle`, `setStatusTip`,
  `setWhatsThis`, `setAccessibleName`), or `setText` of a plain Qt widget
  (a variable declared as QLabel, QPushButton, QToolButton, QCheckBox,
  QRadioButton, QLineEdit or QGroupBox in the file or its header), given a
  marker directly (also as a branch of a conditional). A marker inside a
  lookup (`kitTranslate(TR_KEY(...))`) is a text and passes. A key for a
  kit text goes to `MyText` without `data`, which shows it in the interface
  language and follows a switch.
- A field of a struct that a view shows with `MyText::data(x.field...)`
  given a marker (`params.field = TR_KEY(...)`) where `params` is declared
  with that struct's type: the field is data, and the key would be drawn
  as written.

Comments are left out. usage: check_keys_as_data.py DIR...  (prints each
place; exit status 1 if any)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from check_nested_loops import code_only  # noqa: E402

MARKER = re.compile(r"\b(TR_KEY|ERR_KEY|EVENT_KEY)\s*\(")
# Calls that show their first argument as given.
PLAIN_CALLS = re.compile(
    r"(\bMyText\s*::\s*data|\bnew\s+QLabel|\bQLabel\s+\w+|"
    r"(?:\.|->)\s*(?:setPlaceholderText|setToolTip|setWindowTitle|setStatusTip|setWhatsThis|setAccessibleName))"
    r"\s*\(")
SET_TEXT = re.compile(r"\b(\w+)\s*(?:\.|->)\s*setText\s*\(")
PLAIN_WIDGETS = r"Q(?:Label|PushButton|ToolButton|CheckBox|RadioButton|LineEdit|GroupBox)"
DATA_FIELD = re.compile(r"\bMyText\s*::\s*data\s*\(\s*(\w+)\s*(?:\.|->)\s*(\w+)\s*[,)]")


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def argument(text, open_paren):
    """The first argument of the call whose "(" is at `open_paren`."""
    depth = 0
    for i in range(open_paren, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return text[open_paren + 1:i]
        elif c == "," and depth == 1:
            return text[open_paren + 1:i]
    return text[open_paren + 1:]


def bare_marker(arg):
    """Whether a marker in `arg` is the argument itself or a branch of a
    conditional, not the argument of another call (a lookup)."""
    for m in MARKER.finditer(arg):
        before = arg[:m.start()].rstrip()
        depth = before.count("(") - before.count(")")
        if depth == 0:
            return True
    return False


def header_of(path):
    stem, ext = os.path.splitext(path)
    return stem + ".h" if ext == ".cpp" else None


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return code_only(f.read())
    except OSError:
        return ""


def declared_type(name, texts, before=None):
    """The type `name` is declared with in `texts` (the last declaration
    before `before` in the first text, else any): (type, enclosing class)."""
    pattern = re.compile(r"\b((?:\w+\s*::\s*)*\w+)\s*[&*]?\s+" + re.escape(name) + r"\s*[;,)={]")
    for index, text in enumerate(texts):
        matches = [m for m in pattern.finditer(text) if index > 0 or before is None or m.start() < before]
        matches = [m for m in matches if m.group(1) not in ("return", "const", "auto", "else", "new", "delete")]
        if matches:
            found = re.sub(r"\s+", "", matches[-1].group(1))
            owner = None
            if "::" not in found:
                classes = re.findall(r"\bclass\s+(\w+)\b[^;{]*\{", text)
                nested = re.search(r"\bstruct\s+" + re.escape(found) + r"\b", text)
                if classes and nested:
                    owner = classes[0]
            return found, owner
    return None, None


def data_fields(files):
    """(type name, its class or None, field) for each field a view shows
    with MyText::data."""
    fields = set()
    for path in files:
        text = read(path)
        for m in DATA_FIELD.finditer(text):
            obj, field = m.group(1), m.group(2)
            header = header_of(path)
            texts = [text] + ([read(header)] if header else [])
            type_name, owner = declared_type(obj, texts, m.start())
            if type_name:
                short = type_name.split("::")[-1]
                if "::" in type_name:
                    owner = type_name.split("::")[-2]
                fields.add((short, owner, field))
    return fields


def findings(path, fields):
    text = read(path)
    header = header_of(path)
    both = text + "\n" + (read(header) if header else "")
    for m in PLAIN_CALLS.finditer(text):
        if bare_marker(argument(text, m.end() - 1)):
            yield line_of(text, m.start()), "a key shown as written by " + re.sub(r"\s+", " ", m.group(1))
    for m in SET_TEXT.finditer(text):
        name = m.group(1)
        plain = re.search(r"\b" + PLAIN_WIDGETS + r"\s*\*\s*" + re.escape(name) + r"\b", both) or re.search(
            r"\b" + re.escape(name) + r"\s*=\s*new\s+" + PLAIN_WIDGETS + r"\b", both)
        if plain and bare_marker(argument(text, m.end() - 1)):
            yield line_of(text, m.start()), "a key shown as written by setText of a plain Qt widget"
    for short, owner, field in fields:
        types = [re.escape(owner) + r"\s*::\s*" + re.escape(short)] if owner else []
        if not owner or re.search(r"\b(class|struct)\s+" + re.escape(owner) + r"\b", both):
            types.append(re.escape(short))
        for type_pattern in types:
            for decl in re.finditer(r"(?<![\w:])" + type_pattern + r"\s+(\w+)\s*[;{(=]", text):
                var = decl.group(1)
                assign = re.compile(r"\b" + re.escape(var) + r"\s*(?:\.|->)\s*" + re.escape(field) + r"\s*=(?!=)")
                for a in assign.finditer(text, decl.end()):
                    end = text.find(";", a.end())
                    if bare_marker(text[a.end():end if end >= 0 else len(text)]):
                        where = f"{owner}::{short}" if owner else short
                        yield line_of(text, a.start()), (
                            f"a key given to {where}::{field}, which is shown as written (MyText::data)")


def check(roots):
    files = []
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    files.append(os.path.join(folder, name))
    fields = data_fields([f for f in files if f.endswith(".cpp")])
    found = []
    for path in files:
        for line, what in sorted(set(findings(path, fields))):
            found.append((path, line, what))
    return found


def main(roots):
    found = check(roots)
    for path, line, what in found:
        print(f"{path}:{line}: {what}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
