#!/usr/bin/env python3
"""Fails on a QObject's member touched after a co_await of its own coroutine
with no liveness check in between.

A coroutine resumes after its wait whether or not the object that started it
still exists: the user may have closed the dialog or left the page, and the
dialog runner or the controller registry has deleted it. Touching the object
then reads or writes freed memory. So a coroutine of a QObject holds a
QPointer to itself and tests it after every co_await before it touches the
object again:

    QPointer<DocumentsDialog> self(this);
    const Document doc = co_await useCases->getDocument(id);
    if (!self)
        co_return;
    _documents.append(doc);

What is checked
- Every coroutine (a function body or a lambda body holding a co_await or a
  co_return of its own) that is a non-static member of a class derived from
  QObject (the class or one of its bases in the tree says Q_OBJECT, or a
  base is a Qt class not in QT_PLAIN_BASES), and every lambda coroutine
  inside one that captures `this` (by `this`, `=` or `&`).
- The same for a class that is no QObject but a base of one (the state of a
  list controller): it goes with the object it is part of. It holds that
  object as a member, and a QPointer made from a member of its own checks
  it.
- Every coroutine that holds a QPointer (a local or a parameter) and reaches
  the object through it (`guard->x`, `*guard`), or that takes a plain
  pointer to a QObject (`Screen *screen`) and reaches the object through it
  (`screen->x`); a QPointer made from the parameter and tested checks it.

What counts as touching the object
- `this`, outside a lambda's capture list (`this->x`, passing `this` on);
- `Q_EMIT` / `emit` (a signal of the object);
- a lambda that captures `this` (by `this`, `=` or `&`): it is handed on
  to be run, or run at once;
- a member: a name the class or one of its bases in the tree declares as a
  non-static field or function, a name starting with `_` (the members'
  prefix here), or a member function of the Qt base classes in QT_MEMBERS,
  unless it is written after `.`, `->` or `::` of something else, or is a
  local or a parameter of the same name;
- a member named on the left of an assignment, or as the object of a call,
  whose right side or arguments hold the co_await: it is written or called
  after the wait;
- a local declared before the wait as a reference into the object (one
  initialised from a data member: `auto &rows = _rows;`) or as a pointer to
  a data member (`&_rows`) or to `this`.
What the awaited operand names (`co_await _useCases->load(_id)`) is read
before the wait and counts with the state before it.

What counts as a liveness check
A test of a QPointer made from `this` (`QPointer<X> self(this)`, `= this`,
`{this}`) for null, in the condition of an `if` or a loop:
- `if (!self) <leave>` and `if (!self || ...) <leave>`, where <leave> is a
  `co_return`, `return`, `throw`, `break` or `continue` (or a block ending in
  one): the code after the `if` runs with the object alive (a `break` or a
  `continue` carries the unchecked state to where it jumps);
- `if (self) {...}` and `if (self && ...) {...}`: the block runs with the
  object alive;
- the same with `self.isNull()`, `self == nullptr` and `self != nullptr`;
- in any expression, the terms after `self &&` or `!self ||`, and the
  branch of `self ? a : b` (or `!self ? b : a`) taken when it is set.
A test of another QPointer checks the object it was made from (a
parameter) and every other QPointer made from it.
Nothing else is a liveness check: not a generation counter, not `isClosed()`
(both read the object).

The flow is followed through blocks, `if`/`else`, loops (a body may run
again after its own co_await), `switch`, `try`/`catch` (a catch may start
after any wait of its try) and early exits.

The allow-marker
Where the object outlives every wait of its coroutines, say why in a
comment that starts with `lifetime-safe:` and a reason of a few words:
- above a class (its header or source): every coroutine of the class, and
  pointers to it taken as parameters, e.g. a process-wide service that lives
  until the event loop has ended;
- above a function definition, or on the line of its name: that
  coroutine's touches of its own object, e.g. one whose only caller awaits
  it and keeps the object alive;
- at the end of a line, or on the line above: that line only.
A marker without a reason fails, and so does a function or line marker that
no longer silences anything.

Awaiting a call of a data member
A task made by calling a data member (`co_await _onSave(x)`,
`auto t = _callbacks.onSave(x); ... co_await std::move(t);`) runs in the
member: a callback's closure, or the member object a coroutine method runs
on, is freed with the object while the call is out. Such a call fails
whether or not the object is checked after it; call a local copy
(`const auto onSave = _onSave;`). The allow-markers silence it as above.

Not checked: objects that are not QObjects nor part of one (their owners
are checked where they await), plain pointers other than parameters, and
a pointer copied from a pointer member (what it points to may live on).

usage: check_owner_after_await.py DIR...   (prints each place; exit status 1 if any)
"""
import os
import re
import sys

MARKER = "lifetime-safe:"

# Non-static member functions of Qt's QObject, QWidget, QDialog and model
# classes that this code calls unqualified.
QT_MEMBERS = set("""
parent setParent deleteLater objectName setObjectName children findChild findChildren
installEventFilter removeEventFilter blockSignals signalsBlocked thread moveToThread
startTimer killTimer sender senderSignalIndex receivers isSignalConnected property
setProperty event eventFilter destroyed metaObject inherits
show hide close update repaint setVisible isVisible isHidden setHidden setEnabled
setDisabled isEnabled setFocus clearFocus hasFocus window parentWidget layout setLayout
resize move adjustSize width height size rect geometry setGeometry pos font setFont
palette setPalette style setStyleSheet styleSheet setCursor unsetCursor setToolTip
toolTip setWindowTitle windowTitle raise lower activateWindow isActiveWindow
setMinimumSize setMaximumSize setMinimumWidth setMaximumWidth setMinimumHeight
setMaximumHeight setFixedSize setFixedWidth setFixedHeight minimumSize sizeHint
updateGeometry setSizePolicy mapToGlobal mapFromGlobal mapTo mapFrom setAttribute
testAttribute setWindowFlags windowFlags setUpdatesEnabled grab setContentsMargins
contentsRect focusWidget setAcceptDrops isWindow screen devicePixelRatioF fontMetrics
setMouseTracking setFocusPolicy setWindowModality setModal isModal
accept reject done result setResult exec open finished accepted rejected
beginResetModel endResetModel beginInsertRows endInsertRows beginRemoveRows
endRemoveRows dataChanged headerDataChanged layoutChanged layoutAboutToBeChanged
createIndex rowCount columnCount modelReset
setText text clear setChecked isChecked click setIcon
""".split())

# Qt classes that are not QObjects; any other Qt class that a class of the
# tree derives from is taken for one.
QT_PLAIN_BASES = {"QEvent", "QIconEngine", "QRunnable", "QSharedData", "QLayoutItem", "QPaintDevice",
                  "QGraphicsItem", "QGraphicsLayoutItem", "QTextObjectInterface", "QStyleOption"}

KEYWORDS = set("""
alignas alignof and asm auto bool break case catch char class co_await co_return
co_yield const constexpr consteval constinit const_cast continue decltype default
delete do double dynamic_cast else enum explicit export extern false float for friend
goto if inline int long mutable namespace new noexcept not nullptr operator or private
protected public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while
override final Q_EMIT emit
""".split())

# Words that may stand before a declared name.
TYPE_WORDS = {"auto", "int", "bool", "double", "float", "char", "long", "short", "unsigned", "signed", "const"}

ASSIGN_OPS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}
EXITS = {"co_return", "return", "throw", "break", "continue"}


# --- lexing -------------------------------------------------------------

class Tok:
    __slots__ = ("text", "line")

    def __init__(self, text, line):
        self.text = text
        self.line = line


TOKEN_RE = re.compile(r"""
    (?P<ws>[ \t\r\f\v]+)
  | (?P<nl>\n)
  | (?P<lc>//[^\n]*)
  | (?P<bc>/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<str>"(?:\\.|[^"\\\n])*")
  | (?P<chr>'(?:\\.|[^'\\\n])+')
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>->\*|->|::|<<=|>>=|\.\.\.|\+\+|--|&&|\|\||[-+*/%&|^!=<>]=|<<|\.\*|[][(){};:,.?~!%^&*+\-=<>|/#\\])
  | (?P<other>.)
""", re.S | re.X)


def lex(text):
    """Tokens with their lines, comments and preprocessor lines left out;
    also the `lifetime-safe:` markers by line ({line: reason}) and the lines
    that hold nothing but comments."""
    tokens = []
    markers = {}
    code_lines = set()
    comment_lines = set()
    line = 1
    at_line_start = True
    skip_directive = False
    for m in TOKEN_RE.finditer(text):
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        value = m.group(0)
        if kind == "nl":
            line += 1
            at_line_start = True
            skip_directive = skip_directive and tokens_continue_directive(text, m.start())
            continue
        if kind in ("lc", "bc"):
            body = value[2:-2] if kind == "bc" else value[2:]
            idx = body.find(MARKER)
            if idx >= 0:
                markers[line] = body[idx + len(MARKER):].strip()
            comment_lines.update(range(line, line + value.count("\n") + 1))
            line += value.count("\n")
            continue
        if kind == "ws":
            continue
        if kind == "op" and value == "#" and at_line_start:
            skip_directive = True
        at_line_start = False
        if skip_directive:
            line += value.count("\n")
            continue
        code_lines.add(line)
        if kind in ("str", "raw"):
            tokens.append(Tok('""', line))
            line += value.count("\n")
            continue
        if kind == "chr":
            tokens.append(Tok("''", line))
            continue
        tokens.append(Tok(value, line))
    return tokens, markers, comment_lines - code_lines


def tokens_continue_directive(text, newline_at):
    """Whether the newline at `newline_at` is escaped (a continued directive)."""
    i = newline_at - 1
    while i >= 0 and text[i] in " \t\r":
        i -= 1
    return i >= 0 and text[i] == "\\"


def match_close(toks, i):
    """The index of the bracket closing the one at i."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    opening = toks[i].text
    closing = pairs[opening]
    depth = 0
    for j in range(i, len(toks)):
        t = toks[j].text
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
            if depth == 0:
                return j
    return len(toks) - 1


def skip_angles(toks, i):
    """From a `<` at i, the index after its matching `>` (template arguments)."""
    depth = 0
    j = i
    while j < len(toks):
        t = toks[j].text
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return j + 1
        elif t == ">>":
            depth -= 2
            if depth <= 0:
                return j + 1
        elif t in ("(", "[", "{"):
            j = match_close(toks, j)
        elif t in (";", "}", ")"):
            return j
        j += 1
    return j


# --- classes ------------------------------------------------------------

class ClassInfo:
    def __init__(self, name):
        self.name = name
        self.bases = []
        self.qobject_macro = False
        self.members = set()
        self.statics = set()
        self.fields = set()  # the non-static data members
        self.marker = None  # (line, reason)


def is_lambda_start(toks, i):
    """Whether the `[` at i opens a lambda's capture list."""
    if i > 0:
        prev = toks[i - 1].text
        if re.match(r"\w", prev) and prev not in ("return", "co_return", "co_await", "throw", "case", "else"):
            return False
        if prev in (")", "]", ">"):
            return False
        if prev == "[":  # [[attribute]]
            return False
    j = match_close(toks, i)
    nxt = toks[j + 1].text if j + 1 < len(toks) else ""
    return nxt in ("(", "{", "mutable", "->", "<", "noexcept")


def lambda_parts(toks, i):
    """For a lambda whose capture list opens at i: (captures, params span,
    body open index, body close index)."""
    cap_end = match_close(toks, i)
    captures = [t.text for t in toks[i + 1:cap_end]]
    j = cap_end + 1
    params = None
    if j < len(toks) and toks[j].text == "<":
        j = skip_angles(toks, j)
    if j < len(toks) and toks[j].text == "(":
        pend = match_close(toks, j)
        params = (j + 1, pend)
        j = pend + 1
    while j < len(toks) and toks[j].text != "{":
        if toks[j].text in ("(", "["):
            j = match_close(toks, j)
        elif toks[j].text == ";":
            return captures, params, None, None
        j += 1
    if j >= len(toks):
        return captures, params, None, None
    return captures, params, j, match_close(toks, j)


def captures_this(captures):
    """Whether a capture list (its tokens) captures `this`."""
    return any(item.strip() in ("this", "=", "&", "* this") for item in " ".join(captures).split(","))


def declared_names(toks, start, end):
    """Names declared in a function's parameters or body (locals): an
    identifier after a type-like token and before `=`, `;`, `(`, `{`, `:`,
    `,`, `[` or `)`; and the names of structured bindings."""
    names = set()
    for k in range(start, end):
        t = toks[k].text
        if not re.match(r"[A-Za-z_]\w*$", t) or t in KEYWORDS:
            continue
        if k + 1 >= end:
            nxt = ")"
        else:
            nxt = toks[k + 1].text
        prev = toks[k - 1].text if k > start else ""
        type_like = prev in (">", "*", "&", "&&") or (
            re.match(r"[A-Za-z_]\w*$", prev) and (prev not in KEYWORDS or prev in TYPE_WORDS))
        if type_like and nxt in ("=", ";", "(", "{", ":", ",", "[", ")"):
            names.add(t)
    # auto [a, b] / auto &[a, b]
    for k in range(start, end - 1):
        if toks[k].text in ("auto", "&", "&&") and toks[k + 1].text == "[":
            close = match_close(toks, k + 1)
            for t in toks[k + 2:close]:
                if re.match(r"[A-Za-z_]\w*$", t.text):
                    names.add(t.text)
    return names


class Unit:
    """One source file: its classes and its coroutines."""

    def __init__(self, path, text):
        self.path = path
        self.toks, self.markers, self.comment_only = lex(text)
        self.classes = []
        self.functions = []  # dicts: owner (class name or None), name, params, open, close, static, lines
        self._scan(0, len(self.toks), None)

    def _scan(self, start, end, cls):
        """The classes and function bodies in start..end (inside the class
        `cls`, if any). What opens a `{` is told by its head: the tokens
        since the last `;`, `{` or `}` at this level."""
        toks = self.toks
        head_start = start
        i = start
        while i < end:
            t = toks[i].text
            if t in (";", "}"):
                head_start = i + 1
                i += 1
                continue
            if t == "(" or t == "[":
                i = match_close(toks, i) + 1
                continue
            if t == ":" and cls is not None and i > head_start and toks[i - 1].text in (
                    "public", "protected", "private", "Q_SIGNALS", "Q_SLOTS", "signals", "slots"):
                head_start = i + 1
                i += 1
                continue
            if t != "{":
                i += 1
                continue
            close = match_close(toks, i)
            head = toks[head_start:i]
            self._open(head, head_start, i, close, cls)
            i = close + 1
            # `class X {...} x;` or `= {...};`: the head goes on to the `;`.
            head_start = i
            if i < end and toks[i].text == ";":
                head_start = i + 1
                i += 1
        if cls is not None:
            self._members(cls, start, end)

    def _open(self, head, head_start, open_i, close_i, cls):
        texts = [t.text for t in head]
        if "namespace" in texts or (texts[:1] == ["extern"] and texts[1:2] == ['""']):
            self._scan(open_i + 1, close_i, None)
            return
        if "enum" in texts:
            return
        # template <...> class X : bases
        k = 0
        if texts[:1] == ["template"]:
            k = skip_angles(head, 1) if len(head) > 1 else 1
        is_class = k < len(texts) and texts[k] in ("class", "struct", "union")
        if is_class and "=" not in texts and "(" not in texts[k:k + 3]:
            j = k + 1
            while j < len(texts) and (texts[j].startswith("MORLAN_") or texts[j].endswith("_EXPORT")):
                j += 1
            if j >= len(texts) or not re.match(r"[A-Za-z_]\w*$", texts[j]):
                return  # an anonymous struct
            info = ClassInfo(texts[j])
            if ":" in texts[j + 1:]:
                colon = texts.index(":", j + 1)
                base_toks = head[colon + 1:]
                depth = 0
                current = []
                for bt in base_toks:
                    if bt.text == "<":
                        depth += 1
                    elif bt.text == ">":
                        depth -= 1
                    elif bt.text == "," and depth == 0:
                        info.bases.append(current)
                        current = []
                        continue
                    if depth == 0 and re.match(r"[A-Za-z_]\w*$", bt.text) and bt.text not in (
                            "public", "protected", "private", "virtual"):
                        current.append(bt.text)
                info.bases.append(current)
                info.bases = [b[-1] for b in info.bases if b]
            info.marker = self.marker_above(head[0].line)
            self.classes.append(info)
            self._scan(open_i + 1, close_i, info)
            return
        if "=" in texts and not (texts and texts[-1] == ")"):
            return  # an initializer
        # A function body: the name before the first `(` of the head.
        if "(" not in texts:
            return
        paren = texts.index("(")
        if paren == 0:
            return
        name_toks = []
        j = paren - 1
        while j >= 0 and (re.match(r"[A-Za-z_~]\w*$", texts[j]) or texts[j] in ("::", "~")):
            name_toks.insert(0, texts[j])
            if j > 0 and texts[j - 1] == "::":
                name_toks.insert(0, "::")
                j -= 2
                continue
            if texts[j] == "~":
                j -= 1
                continue
            break
        qualified = "".join(name_toks).split("::")
        if not qualified or not qualified[-1]:
            return
        params_open = head_start + paren
        params_close = match_close(self.toks, params_open)
        owner = cls.name if cls is not None else (qualified[-2] if len(qualified) >= 2 else None)
        is_static = "static" in texts[:paren]
        self.functions.append({
            "owner": owner,
            "name": qualified[-1],
            "params": (params_open + 1, params_close),
            "open": open_i,
            "close": close_i,
            "static": is_static,
            "line": self.toks[head_start + paren - 1].line,
            "head_line": head[0].line,
        })

    def marker_above(self, line):
        """The marker on `line` or in the comment lines right above it."""
        if line in self.markers:
            return (line, self.markers[line])
        l = line - 1
        while l in self.comment_only:
            if l in self.markers:
                return (l, self.markers[l])
            l -= 1
        return None

    def _members(self, info, start, end):
        """The members a class body declares: fields and functions, and
        apart from them the static ones."""
        toks = self.toks
        i = start
        decl = []
        while i < end:
            t = toks[i].text
            if t in ("(", "["):
                close = match_close(toks, i)
                decl.append(("group", toks[i], i, close))
                i = close + 1
                continue
            if t == "{":
                close = match_close(toks, i)
                self._member_decl(info, decl)
                decl = []
                i = close + 1
                if i < end and toks[i].text == ";":
                    i += 1
                continue
            if t == ";":
                self._member_decl(info, decl)
                decl = []
                i += 1
                continue
            if t == ":" and decl and decl[-1][1].text in (
                    "public", "protected", "private", "Q_SIGNALS", "Q_SLOTS", "signals", "slots"):
                decl = []
                i += 1
                continue
            decl.append(("tok", toks[i], i, i))
            i += 1

    def _member_decl(self, info, decl):
        words = [d[1].text for d in decl]
        if not words:
            return
        if "Q_OBJECT" in words:
            info.qobject_macro = True
        while words and words[0] in ("Q_OBJECT", "Q_GADGET", "public", "protected", "private", "Q_SIGNALS",
                                     "Q_SLOTS", "Q_INVOKABLE"):
            words = words[1:]
            decl = decl[1:]
        if not words:
            return
        if words[0] in ("using", "typedef", "friend", "enum", "class", "struct", "union", "Q_PROPERTY",
                        "Q_ENUM", "Q_DISABLE_COPY", "Q_DISABLE_COPY_MOVE", "static_assert"):
            return
        is_static = "static" in words
        # A function: the name before the first parameter group outside
        # template arguments (`std::function<void(QString)> _f;` is a field).
        angles = 0
        for n, d in enumerate(decl):
            if d[0] == "tok" and d[1].text == "<":
                angles += 1
            elif d[0] == "tok" and d[1].text in (">", ">>"):
                angles -= len(d[1].text)
            if angles > 0:
                continue
            if d[0] == "group" and d[1].text == "(" and n > 0 and decl[n - 1][0] == "tok":
                name = decl[n - 1][1].text
                if name == "operator" or (n > 1 and decl[n - 2][1].text == "operator"):
                    return
                if name in (info.name, "Q_PROPERTY") or (n > 1 and decl[n - 2][1].text == "~"):
                    return
                if re.match(r"[A-Za-z_]\w*$", name) and name not in KEYWORDS:
                    (info.statics if is_static else info.members).add(name)
                return
        # A field: the last name before `=`, `{`, `[` or the end.
        name = None
        angles = 0
        for d in decl:
            if d[0] == "tok" and d[1].text in ("=", ":"):
                break
            if d[0] == "tok" and d[1].text == "<":
                angles += 1
            elif d[0] == "tok" and d[1].text in (">", ">>"):
                angles -= len(d[1].text)
            elif angles <= 0 and d[0] == "tok" and re.match(r"[A-Za-z_]\w*$", d[1].text) and d[1].text not in KEYWORDS:
                name = d[1].text
        if name:
            (info.statics if is_static else info.members).add(name)
            if not is_static:
                info.fields.add(name)


# --- the flow -----------------------------------------------------------

class State:
    """The objects that may be gone: {key: line of the co_await after which
    they were not checked}; None for code that is not reached."""

    def __init__(self, dead=None, reached=True):
        self.dead = dict(dead or {})
        self.reached = reached

    @staticmethod
    def unreached():
        return State(reached=False)

    def copy(self):
        return State(self.dead, self.reached)

    def merge(self, other):
        if not other.reached:
            return self.copy()
        if not self.reached:
            return other.copy()
        dead = dict(self.dead)
        for k, v in other.dead.items():
            dead[k] = min(v, dead.get(k, v))
        return State(dead)

    def key(self):
        return (self.reached, tuple(sorted(self.dead.items())))


class Flow:
    """Follows one coroutine body and reports, through `report`, what
    touches an object that may be gone."""

    def __init__(self, toks, body_open, body_close, members, guards, raw, locals_, uses_this, report, aliases=()):
        self.toks = toks
        self.members = members
        self.aliases = set(aliases)  # locals that refer into the object (`auto &rows = _rows;`)
        self.guards = dict(guards)  # every QPointer: what it was made from ("this", a name or None)
        self.raw = set(raw)         # plain pointers to QObjects: the parameters
        self.locals = locals_
        self.uses_this = uses_this
        self.report = report
        self.loop_stack = []   # [{"break": State, "continue": State}]
        self.try_stack = []    # [State]: everything seen inside a try
        self.body = (body_open, body_close)

    def run(self):
        state = State()
        self.block(self.body[0] + 1, self.body[1], state)

    # Statements ---------------------------------------------------------

    def block(self, i, end, state):
        while i < end:
            i, state = self.statement(i, end, state)
        return state

    def note(self, state):
        for acc in self.try_stack:
            acc[0] = acc[0].merge(state)

    def statement(self, i, end, state):
        toks = self.toks
        t = toks[i].text
        self.note(state)
        if t == "{":
            close = match_close(toks, i)
            return close + 1, self.block(i + 1, close, state)
        if t == ";":
            return i + 1, state
        if t == "if":
            return self.if_statement(i, state)
        if t in ("while", "for", "switch"):
            return self.loop_statement(i, state)
        if t == "do":
            return self.do_statement(i, state)
        if t == "try":
            return self.try_statement(i, state)
        if t in ("case", "default"):
            j = i
            while toks[j].text != ":" or (j + 1 < len(toks) and toks[j + 1].text == ":"):
                j += 2 if toks[j].text == "::" else 1
            if self.loop_stack and self.loop_stack[-1].get("switch"):
                state = state.merge(self.loop_stack[-1]["entry"])
            return j + 1, state
        if t in ("break", "continue"):
            target = None
            for frame in reversed(self.loop_stack):
                if t == "continue" and frame.get("switch"):
                    continue
                target = frame
                break
            if target is not None:
                target[t] = target[t].merge(state)
            return self.expression_end(i) + 1, State.unreached()
        end_i = self.expression_end(i)
        state = self.expression(i, end_i, state)
        if t in ("co_return", "return", "throw"):
            return end_i + 1, State.unreached()
        return end_i + 1, state

    def expression_end(self, i):
        toks = self.toks
        j = i
        while j < len(toks):
            t = toks[j].text
            if t in ("(", "[", "{"):
                j = match_close(toks, j)
            elif t in (";", "}"):
                return j
            j += 1
        return j

    def paren_after(self, i):
        """The `(`...`)` after a keyword at i (skipping `constexpr`)."""
        j = i + 1
        if self.toks[j].text == "constexpr":
            j += 1
        return j, match_close(self.toks, j)

    def substatement(self, i, state):
        """A statement starting at i: (index after it, state after it)."""
        if self.toks[i].text == "{":
            close = match_close(self.toks, i)
            return close + 1, self.block(i + 1, close, state)
        return self.statement(i, len(self.toks), state)

    def if_statement(self, i, state):
        open_p, close_p = self.paren_after(i)
        then_state, else_state = self.condition(open_p + 1, close_p, state)
        j, then_out = self.substatement(close_p + 1, then_state)
        if j < len(self.toks) and self.toks[j].text == "else":
            j, else_out = self.substatement(j + 1, else_state)
        else:
            else_out = else_state
        return j, then_out.merge(else_out)

    def loop_statement(self, i, state):
        toks = self.toks
        kind = toks[i].text
        open_p, close_p = self.paren_after(i)
        if kind == "switch":
            state = self.expression(open_p + 1, close_p, state)
            frame = {"switch": True, "entry": state, "break": State.unreached(), "continue": State.unreached()}
            self.loop_stack.append(frame)
            j, out = self.substatement(close_p + 1, state)
            self.loop_stack.pop()
            return j, out.merge(frame["break"]).merge(state)
        init, cond, inc = None, (open_p + 1, close_p), None
        range_for = False
        if kind == "for":
            semis = []
            colon = None
            k = open_p + 1
            while k < close_p:
                tk = toks[k].text
                if tk in ("(", "[", "{"):
                    k = match_close(toks, k)
                elif tk == ";":
                    semis.append(k)
                elif tk == ":" and colon is None and not semis:
                    colon = k
                k += 1
            if len(semis) == 2:
                init = (open_p + 1, semis[0])
                cond = (semis[0] + 1, semis[1])
                inc = (semis[1] + 1, close_p)
            else:
                range_for = True
                cond = (colon + 1 if colon else open_p + 1, close_p)
        if init:
            state = self.expression(init[0], init[1], state)
        if range_for:
            state = self.expression(cond[0], cond[1], state)
        entry = state
        seen = set()
        body_end = close_p + 1
        exit_state = State.unreached()
        while True:
            if range_for:
                then_state, else_state = entry, entry
            else:
                then_state, else_state = self.condition(cond[0], cond[1], entry)
            frame = {"break": State.unreached(), "continue": State.unreached()}
            self.loop_stack.append(frame)
            body_end, body_out = self.substatement(close_p + 1, then_state)
            self.loop_stack.pop()
            body_out = body_out.merge(frame["continue"])
            if inc:
                body_out = self.expression(inc[0], inc[1], body_out)
            exit_state = else_state.merge(frame["break"])
            if range_for:
                exit_state = exit_state.merge(body_out)
            next_entry = entry.merge(body_out)
            if next_entry.key() == entry.key() or next_entry.key() in seen:
                break
            seen.add(entry.key())
            entry = next_entry
        return body_end, exit_state

    def do_statement(self, i, state):
        entry = state
        seen = set()
        while True:
            frame = {"break": State.unreached(), "continue": State.unreached()}
            self.loop_stack.append(frame)
            j, body_out = self.substatement(i + 1, entry)
            self.loop_stack.pop()
            body_out = body_out.merge(frame["continue"])
            # j is at `while`
            open_p, close_p = self.paren_after(j)
            then_state, else_state = self.condition(open_p + 1, close_p, body_out)
            next_entry = state.merge(then_state)
            if next_entry.key() == entry.key() or next_entry.key() in seen:
                break
            seen.add(entry.key())
            entry = next_entry
        end_i = close_p + 1
        if end_i < len(self.toks) and self.toks[end_i].text == ";":
            end_i += 1
        return end_i, else_state.merge(frame["break"])

    def try_statement(self, i, state):
        toks = self.toks
        close = match_close(toks, i + 1)
        acc = [state.copy()]
        self.try_stack.append(acc)
        out = self.block(i + 2, close, state)
        self.try_stack.pop()
        catch_entry = acc[0].merge(out)
        self.note(catch_entry)
        j = close + 1
        while j < len(toks) and toks[j].text == "catch":
            pclose = match_close(toks, j + 1)
            bclose = match_close(toks, pclose + 1)
            out = out.merge(self.block(pclose + 2, bclose, catch_entry.copy()))
            j = bclose + 1
        return j, out

    # Conditions ---------------------------------------------------------

    def guard_test(self, i, end):
        """A term that tests a QPointer: (guard, True when the term holds
        while the object is alive) or None."""
        texts = [t.text for t in self.toks[i:end]]
        while texts and texts[0] == "(" and texts[-1] == ")" and match_close(self.toks, i) == end - 1:
            i += 1
            end -= 1
            texts = texts[1:-1]
        neg = False
        if texts[:1] == ["!"]:
            neg = True
            texts = texts[1:]
        if len(texts) == 1 and texts[0] in self.guards:
            return texts[0], not neg
        if len(texts) == 5 and texts[0] in self.guards and texts[1:] == [".", "isNull", "(", ")"]:
            return texts[0], neg
        if len(texts) == 3 and texts[0] in self.guards and texts[2] == "nullptr" and texts[1] in ("==", "!="):
            return texts[0], (texts[1] == "!=") != neg
        if len(texts) == 5 and texts[0] in self.guards and texts[1:4] == [".", "data", "("] and not neg:
            return texts[0], True
        return None

    def revive(self, state, guard):
        """`state` once `guard` has been found set: its object, and every
        other name for that object, is alive."""
        out = state.copy()
        out.dead.pop(guard, None)
        source = self.guards.get(guard)
        if source:
            out.dead.pop(source, None)
            for g, made_from in self.guards.items():
                if made_from == source:
                    out.dead.pop(g, None)
        return out

    def split(self, i, end, op):
        """The terms of a condition joined by `op` at its top level."""
        terms = []
        start = i
        k = i
        while k < end:
            t = self.toks[k].text
            if t in ("(", "[", "{"):
                k = match_close(self.toks, k) + 1
                continue
            if t == "?":
                return [(i, end)]
            if t == op:
                terms.append((start, k))
                start = k + 1
            k += 1
        terms.append((start, end))
        return terms

    def condition(self, i, end, state):
        """(state where the condition holds, state where it does not)."""
        for op in ("||", "&&"):
            terms = self.split(i, end, op)
            if len(terms) > 1:
                return self.chain(terms, state, op == "||")
        test = self.guard_test(i, end)
        if test:
            alive = self.revive(state, test[0])
            return (alive, state) if test[1] else (state, alive)
        after = self.expression(i, end, state)
        return after, after

    def chain(self, terms, state, ends_when_true):
        """A `||` chain (it ends at the first term that holds) or an `&&`
        chain (at the first that fails), each term seen in the state the
        terms before it leave: (state where it holds, where it does not)."""
        ended = State.unreached()
        current = state
        for a, b in terms:
            holds, fails = self.condition(a, b, current)
            ended = ended.merge(holds if ends_when_true else fails)
            current = fails if ends_when_true else holds
        return (ended, current) if ends_when_true else (current, ended)

    # Expressions --------------------------------------------------------

    def expression(self, i, end, state):
        """Checks the uses in tokens i..end with `state` and returns the
        state after them (every object dead after a co_await)."""
        toks = self.toks
        awaits = []
        k = i
        while k < end:
            t = toks[k].text
            if t == "[" and is_lambda_start(toks, k):
                caps, params, bopen, bclose = lambda_parts(toks, k)
                if bopen is None:
                    k = match_close(toks, k) + 1
                    continue
                k = bclose + 1
                continue
            if t == "co_await":
                awaits.append((k, self.operand_end(k + 1, end)))
            k += 1
        if not awaits:
            self.uses(i, end, state, None)
            return state
        # Before the first wait: the operand and what precedes it, except
        # what is written or called with the awaited value.
        first, first_end = awaits[0]
        self.uses(first + 1, first_end, state, None)
        after = state.copy()
        line = toks[first].line
        for key in ["this"] + sorted(self.guards) + sorted(self.raw):
            after.dead.setdefault(key, line)
        self.note(after)
        self.uses(i, first, state, (first, after))
        # Everything after the operand runs after the wait.
        rest = first_end
        for a, a_end in awaits[1:]:
            self.uses(rest, a, after, None)
            self.uses(a + 1, a_end, after, None)
            rest = a_end
        self.uses(rest, end, after, None)
        return after

    def operand_end(self, k, end):
        """The end of the operand of a co_await whose operand starts at k."""
        toks = self.toks
        while k < end and toks[k].text in ("*", "!", "&", "-", "+", "~", "co_await"):
            k += 1
        if k < end and toks[k].text == "(":
            k = match_close(toks, k) + 1
        elif k < end and toks[k].text == "[" and is_lambda_start(toks, k):
            _, _, _, bclose = lambda_parts(toks, k)
            k = (bclose or k) + 1
        else:
            if k < end and toks[k].text == "::":
                k += 1
            if k < end:
                k += 1
        while k < end:
            t = toks[k].text
            if t in (".", "->", "::"):
                k += 2
            elif t in ("(", "["):
                k = match_close(toks, k) + 1
            elif t == "<" and skip_angles(toks, k) < end and toks[skip_angles(toks, k)].text in ("(", "::", "{"):
                k = skip_angles(toks, k)
            else:
                break
        return min(k, end)

    def guard_spans(self, i, end):
        """Spans of i..end that run only while a guard is set: after
        `self &&` and `!self ||` (to the end of the chain), and the branch
        of `self ? a : b` (or `!self ? b : a`) taken when it is set:
        [(start, end, guard)]."""
        toks = self.toks
        spans = []
        for k in range(i, end):
            g = toks[k].text
            if g not in self.guards:
                continue
            negated = k > i and toks[k - 1].text == "!"
            nxt = toks[k + 1].text if k + 1 < end else ""
            if (nxt == "&&" and not negated) or (nxt == "||" and negated):
                stops = (",", ";", "?", ":") + (("||",) if nxt == "&&" else ())
                spans.append((k + 2, self.chain_end(k + 2, end, stops), g))
            elif nxt == "?":
                colon = self.chain_end(k + 2, end, (":",))
                if negated:
                    spans.append((colon + 1, self.chain_end(colon + 1, end, (",", ";", ":")), g))
                else:
                    spans.append((k + 2, colon, g))
        return spans

    def chain_end(self, k, end, stops):
        """The first index from k, at the depth of k, that closes a bracket
        or holds one of `stops` (a nested `?`...`:` is skipped)."""
        toks = self.toks
        while k < end:
            t = toks[k].text
            if t in ("(", "[", "{"):
                k = match_close(toks, k) + 1
                continue
            if t in (")", "]", "}"):
                return k
            if t == "?" and ":" in stops:
                k = self.chain_end(k + 1, end, (":",)) + 1
                continue
            if t in stops:
                return k
            k += 1
        return end

    def uses(self, i, end, state, pending):
        """Reports what in i..end touches an object `state` says may be
        gone. `pending` = (index of a co_await, state after it): a use
        before that co_await that is assigned or called with its value is
        checked with the state after it."""
        toks = self.toks
        spans = self.guard_spans(i, end)
        k = i
        while k < end:
            t = toks[k].text
            key, what = self.touch(k)
            if t == "[" and is_lambda_start(toks, k):
                # A lambda that captures `this` is handed on to be run (or
                # run at once): making it touches the object.
                caps, _, _, bclose = lambda_parts(toks, k)
                if self.uses_this and captures_this(caps):
                    key, what = "this", "a lambda capturing this"
                next_k = (bclose if bclose is not None else match_close(toks, k)) + 1
            else:
                next_k = k + 1
            if key is not None:
                use_state = state
                if pending and self.written_with_await(k, pending[0]):
                    use_state = pending[1]
                for a, b, g in spans:
                    if a <= k < b:
                        use_state = self.revive(use_state, g)
                if use_state.reached and key in use_state.dead:
                    self.report(toks[k].line, what, use_state.dead[key], key)
            k = next_k

    def touch(self, k):
        """(key, description) when the token at k touches an object."""
        toks = self.toks
        t = toks[k].text
        prev = toks[k - 1].text if k > 0 else ""
        nxt = toks[k + 1].text if k + 1 < len(toks) else ""
        pointer = t in self.guards or t in self.raw
        if pointer and nxt == "->" and prev not in (".", "->", "::"):
            return t, f"{t}->{toks[k + 2].text if k + 2 < len(toks) else ''}"
        if pointer and prev == "*" and (k - 2 < 0 or not re.match(r"[\w)\]]", toks[k - 2].text)):
            return t, f"*{t}"
        if not self.uses_this:
            return None, None
        if t in self.aliases and prev not in (".", "->", "::") and not (prev in ("&", "*") and nxt in ("=", "(", "{")):
            return "this", f"{t} (refers into the object)"
        if t == "this" and prev not in (".", "->"):
            return "this", "this"
        if t in ("Q_EMIT", "emit"):
            return "this", f"{t} {nxt}"
        if not re.match(r"[A-Za-z_]\w*$", t) or t in KEYWORDS or t in self.locals or t in self.members["statics"]:
            return None, None
        if prev in (".", "->", ".*", "->*"):
            return None, None
        if nxt == "::":
            return None, None
        if prev == "::":
            # Base::member() names a member of this object.
            qual = toks[k - 2].text if k >= 2 else ""
            if qual in self.members["bases"] and t in self.members["names"]:
                return "this", f"{qual}::{t}"
            return None, None
        names = self.members["names"]
        if t in names or (t.startswith("_") and len(t) > 1 and t[1].isalpha()):
            return "this", t
        if t in QT_MEMBERS and nxt == "(" and self.members["qt"]:
            return "this", t
        return None, None

    def written_with_await(self, k, await_i):
        """Whether the use at k (before the co_await at await_i) is the
        target of an assignment or the object of a call that takes the
        awaited value."""
        toks = self.toks
        j = k + 1
        while j < await_i:
            t = toks[j].text
            if t in ("(", "["):
                close = match_close(toks, j)
                if close > await_i:
                    return True  # the await is inside this call's arguments
                j = close + 1
                continue
            if t in ASSIGN_OPS:
                return True
            j += 1
        return False


# --- the tree -----------------------------------------------------------

def is_qobject(name, index, seen=None):
    seen = seen or set()
    if name in seen:
        return False
    seen.add(name)
    if re.match(r"Q[A-Z]", name) and name not in index:
        return name not in QT_PLAIN_BASES
    for info in index.get(name, []):
        if info.qobject_macro:
            return True
        if any(is_qobject(b, index, seen) for b in info.bases):
            return True
    return False


def member_set(name, index, seen=None):
    """(names, statics, has a Qt base, base class names, data members) of a
    class and its bases in the tree."""
    seen = seen or set()
    names, statics, qt, bases, fields = set(), set(), False, set(), set()
    if name in seen:
        return names, statics, qt, bases, fields
    seen.add(name)
    for info in index.get(name, []):
        names |= info.members
        statics |= info.statics
        fields |= info.fields
        for b in info.bases:
            bases.add(b)
            if b in index:
                n2, s2, q2, b2, f2 = member_set(b, index, seen)
                names |= n2
                statics |= s2
                qt = qt or q2
                bases |= b2
                fields |= f2
            elif b.startswith("Q"):
                qt = True
    return names - statics, statics, qt, bases, fields - statics


def qobject_parts(index):
    """The classes of the tree that are no QObjects but bases of one (a list
    controller's state): the object they are part of goes with it."""
    parts = set()

    def add_bases(name, seen):
        for info in index.get(name, []):
            for b in info.bases:
                if b in index and b not in seen:
                    seen.add(b)
                    if not is_qobject(b, index):
                        parts.add(b)
                    add_bases(b, seen)

    for name in index:
        if is_qobject(name, index):
            add_bases(name, set())
    return parts


def class_marker(name, index):
    for info in index.get(name, []):
        if info.marker:
            return info.marker
    return None


def after_lambda(toks, k):
    """The index after the lambda whose capture list opens at k; None when
    no lambda opens there."""
    if toks[k].text != "[" or not is_lambda_start(toks, k):
        return None
    _, _, _, bclose = lambda_parts(toks, k)
    return (bclose if bclose is not None else match_close(toks, k)) + 1


def has_own_await(toks, open_i, close_i):
    """Whether a body holds a co_await or co_return outside nested lambdas."""
    k = open_i + 1
    while k < close_i:
        skipped = after_lambda(toks, k)
        if skipped is not None:
            k = skipped
            continue
        if toks[k].text in ("co_await", "co_return"):
            return True
        k += 1
    return False


def guards_in(toks, start, end):
    """The QPointers declared in a span: {name: what it was made from
    (`this`, another name, or None)}."""
    guards = {}
    for k in range(start, end):
        if toks[k].text != "QPointer":
            continue
        j = k + 1
        if j < end and toks[j].text == "<":
            j = skip_angles(toks, j)
        if j >= end or not re.match(r"[A-Za-z_]\w*$", toks[j].text):
            continue
        init = [t.text for t in toks[j + 1:j + 3]]
        source = init[1] if len(init) == 2 and init[0] in ("(", "{", "=") and re.match(r"\w+$", init[1]) else None
        if source in KEYWORDS - {"this"}:
            source = None
        # A name declared twice (a lambda's parameter of the same name)
        # keeps what it was first made from.
        if not guards.get(toks[j].text):
            guards[toks[j].text] = source
    return guards


def pointer_parameters(toks, start, end, index):
    """The parameters in a span that are plain pointers to QObject classes
    (`Screen *screen`, `QWidget* context`), but for classes marked safe."""
    names = set()
    item = []
    depth = 0
    for t in [t.text for t in toks[start:end]] + [","]:
        if t in ("(", "<", "[", "{"):
            depth += 1
        elif t in (")", ">", "]", "}"):
            depth -= 1
        if t != "," or depth > 0:
            item.append(t)
            continue
        if "=" in item:
            item = item[:item.index("=")]
        if (len(item) >= 3 and item[-2] == "*" and re.match(r"[A-Za-z_]\w*$", item[-1])
                and is_qobject(item[-3], index) and not class_marker(item[-3], index)):
            names.add(item[-1])
        item = []
    return names


def aliases_in(toks, start, end, fields):
    """The locals declared in a span as a reference or a plain pointer into
    the object: a reference initialised from a data member (`auto &rows =
    _rows;`, `const Fetch &f = _a ? _a : _b;`, `Row &r = _rows.first();`), a
    pointer to one (`QStringList *rows = &_rows;`) or `this`. A pointer
    copied from a pointer member is not one: what it points to may live
    on."""
    names = set()
    for k in range(start + 2, end - 1):
        if toks[k].text not in ("=", "(", "{") or toks[k - 2].text not in ("&", "*"):
            continue
        name = toks[k - 1].text
        prev = toks[k - 3].text if k >= 3 else ""
        if not re.match(r"[A-Za-z_]\w*$", name) or not (re.match(r"[\w>]", prev)):
            continue
        j = k + 1
        if toks[k - 2].text == "*":
            if j < end and toks[j].text == "this" and toks[j + 1].text in (";", ")", "}"):
                names.add(name)
                continue
            if j >= end or toks[j].text != "&":
                continue
        if j < end and toks[j].text == "&":
            j += 1
        if j + 1 < end and toks[j].text == "this" and toks[j + 1].text == "->":
            j += 2
        if j >= end or toks[j].text not in fields:
            continue
        if toks[k - 2].text == "&":
            names.add(name)
            continue
        j += 1
        while j < end and toks[j].text in (".", "["):
            j = match_close(toks, j) + 1 if toks[j].text == "[" else j + 2
        close = {"=": (";", ","), "(": (")",), "{": ("}",)}[toks[k].text]
        if j < end and toks[j].text in close:
            names.add(name)
    return names


def awaited_member_calls(toks, start, end, fields):
    """The calls of a data member whose task a body awaits: `co_await
    _onSave(x)`, `co_await _callbacks.onSave(x)`, or such a call kept in a
    local that is awaited later: [(line, member)]. The callback (or the
    member it runs on) is freed with the object while the call is out."""
    def member_call(j):
        if j + 1 < end and toks[j].text == "this" and toks[j + 1].text == "->":
            j += 2
        if j >= end or toks[j].text not in fields:
            return None
        name = toks[j].text
        if j + 1 < end and toks[j + 1].text == "(":
            return name
        if j + 3 < end and toks[j + 1].text == "." and toks[j + 3].text == "(":
            return name
        return None

    found = []
    kept = {}
    k = start + 1
    while k < end:
        t = toks[k].text
        skipped = after_lambda(toks, k)
        if skipped is not None:
            k = skipped
            continue
        if t == "=" and k >= 1 and re.match(r"[A-Za-z_]\w*$", toks[k - 1].text):
            name = member_call(k + 1)
            if name:
                kept[toks[k - 1].text] = (toks[k].line, name)
        if t == "co_await":
            j = k + 1
            if j + 4 < end and [x.text for x in toks[j:j + 4]] == ["std", "::", "move", "("]:
                j += 4
            name = member_call(j)
            if name:
                found.append((toks[k].line, name))
            elif j < end and toks[j].text in kept:
                found.append(kept[toks[j].text])
        k += 1
    return found


def check_unit(unit, index, findings, used_markers, parts=frozenset()):
    toks = unit.toks
    for fn in unit.functions:
        bopen, bclose = fn["open"], fn["close"]
        owner = fn["owner"]
        part = owner in parts
        qobject = owner is not None and (part or is_qobject(owner, index)) and not fn["static"]
        if qobject:
            names, statics, qt, bases, fields = member_set(owner, index)
            if fn["name"] in statics:
                qobject = False
        else:
            names, statics, qt, bases, fields = set(), set(), False, set(), set()
        members = {"names": names, "statics": statics, "qt": qt, "bases": bases | {owner or ""}}
        fmarker = unit.marker_above(fn["head_line"])
        for l in range(fn["head_line"], fn["line"] + 1):
            if l in unit.markers:
                fmarker = (l, unit.markers[l])
        cmarker = class_marker(owner, index) if owner else None
        params = fn["params"]
        locals_ = declared_names(toks, params[0], params[1]) | declared_names(toks, bopen + 1, bclose)
        guards = guards_in(toks, params[0], bclose)
        if part:
            # A part of a QObject guards itself with a QPointer to the
            # object it is part of, which it holds as a member.
            guards = {g: ("this" if source in fields else source) for g, source in guards.items()}
        raw = pointer_parameters(toks, params[0], params[1], index)
        bodies = []
        if has_own_await(toks, bopen, bclose):
            bodies.append((bopen, bclose, qobject, guards, raw))
        # Lambda coroutines inside: they touch the object when they capture
        # `this`, and through the guards they capture.
        k = bopen + 1
        while k < bclose:
            if toks[k].text == "[" and is_lambda_start(toks, k):
                caps, lparams, lopen, lclose = lambda_parts(toks, k)
                if lopen is not None and has_own_await(toks, lopen, lclose):
                    lguards = guards_in(toks, lparams[0] if lparams else lopen, lclose)
                    # Guards made in the capture list: [self = QPointer<X>(this)]
                    for item in " ".join(caps).split(","):
                        made = re.match(r"\s*(\w+) = QPointer\b.*\(\s*(\w+)\s*\)", item)
                        if made:
                            lguards[made.group(1)] = made.group(2)
                    everything = "=" in caps or "&" in caps
                    for g, source in guards.items():
                        if everything or g in caps:
                            lguards.setdefault(g, source)
                    lraw = pointer_parameters(toks, lparams[0], lparams[1], index) if lparams else set()
                    lraw |= {p for p in raw if everything or p in caps}
                    bodies.append((lopen, lclose, qobject and captures_this(caps), lguards, lraw))
            k += 1
        for (o, c, uses_this, g, r) in bodies:
            if not uses_this and not g and not r:
                continue

            def report(line, what, await_line, key, fn=fn):
                marker = None
                for l in (line, line - 1):
                    if l in unit.markers:
                        marker = (unit.path, l)
                        break
                if marker:
                    used_markers.add(marker)
                    return
                if key == "this" and fmarker:
                    used_markers.add((unit.path, fmarker[0]))
                    return
                if key == "this" and cmarker:
                    return
                where = f"{owner}::{fn['name']}" if owner else fn["name"]
                findings.append((unit.path, line, f"{what} touched after the co_await at line {await_line} "
                                                  f"with no liveness check between ({where})"))

            aliases = aliases_in(toks, o, c, fields) if uses_this else set()
            flow = Flow(toks, o, c, members, g, r, locals_, uses_this, report, aliases)
            flow.run()
            if uses_this:
                for line, member in awaited_member_calls(toks, o, c, fields | aliases):
                    marked = [l for l in (line, line - 1) if l in unit.markers]
                    if marked or fmarker:
                        used_markers.add((unit.path, marked[0] if marked else fmarker[0]))
                        continue
                    if cmarker:
                        continue
                    findings.append((unit.path, line, f"the call of the member {member} is awaited: the object, "
                                                      f"and it with it, may be freed while the call is out; "
                                                      f"await a local copy"))


def collect(roots):
    units = []
    for root in roots:
        if os.path.isfile(root):
            paths = [root]
        else:
            paths = []
            for folder, _, files in os.walk(root):
                for name in sorted(files):
                    if name.endswith((".cpp", ".h")):
                        paths.append(os.path.join(folder, name))
        for path in sorted(paths):
            with open(path, encoding="utf-8") as f:
                units.append(Unit(path, f.read()))
    return units


def check(roots):
    """The findings in the trees (or files) under `roots`: [(path, line, text)]."""
    units = collect(roots)
    index = {}
    for unit in units:
        for info in unit.classes:
            index.setdefault(info.name, []).append(info)
    findings = []
    used = set()
    parts = qobject_parts(index)
    for unit in units:
        check_unit(unit, index, findings, used, parts)
    # Markers: each needs a reason; a function or line marker must silence
    # something.
    for unit in units:
        class_lines = {info.marker[0] for info in unit.classes if info.marker}
        for line, reason in unit.markers.items():
            if len(reason.split()) < 3:
                findings.append((unit.path, line, f"'{MARKER}' needs a reason of a few words"))
            elif line not in class_lines and (unit.path, line) not in used:
                findings.append((unit.path, line, f"'{MARKER}' silences nothing here: remove it"))
    return sorted(set(findings))


def main(roots):
    findings = check(roots)
    for path, line, text in findings:
        print(f"{path}:{line}: {text}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
