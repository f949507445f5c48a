#!/usr/bin/env python3
"""Runs clang-tidy's coroutine checks (the repository's .clang-tidy) over the
sources of src/ that hold or start a coroutine, with the compile commands of
a build folder, and fails on any finding.

A lambda coroutine keeps its captures in the closure, not in the coroutine's
frame: a closure destroyed during a wait (a dialog's callback deleted with
the dialog) leaves every capture read after the wait freed. The checks
report such lambdas, coroutines taking references, locks held across a
co_await, and tasks started and dropped (a dropped task keeps the exception
it ends with to itself).

What is analysed: every source of src/ that mentions a task (a coroutine
body: co_await, co_return, co_yield; or QCoro) or includes a file of src/
that does, so every call of a coroutine declared in src/ is seen (findings
in src/ headers are reported). The compile commands
are the build folder's (a unity batch stands for each source it includes);
each batch's precompiled header is made once more for clang (GCC's cannot
be read by it), which saves a third to a half of each file's time.

A file found clean is remembered in a cache (MORLAN_TIDY_CACHE, by default
~/.cache/morlan-tidy), keyed on its preprocessed text (the build's
precompiled header by its checksum), the sources of src/ it includes as
written (comments and all: a NOLINT counts), its compile flags, the checks
and the tools' versions; a run over unchanged files only preprocesses
them. Entries unused for 30 days are dropped.

usage: tidy_coroutines.py [BUILD_DIR] [-j JOBS]   (exit status 1 on a finding)
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import threading
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "src")
CONFIG = os.path.join(ROOT, ".clang-tidy")
TIDY = "clang-tidy-19"
CLANG = "clang++-19"
TASKS = re.compile(rb"\bco_(await|return|yield)\b|\bQCoro|\bqCoro\b")
INCLUDE = re.compile(rb'^\s*#\s*include\s+"([^"]+)"', re.M)
LINE_MARKER = re.compile(rb'^# \d+ "([^"]+)"', re.M)
PCH_USED = re.compile(rb'^#pragma GCC pch_preprocess "([^"]+)"', re.M)
FINDING = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*)$")
UNUSED_DAYS = 30


def read(path):
    with open(path, "rb") as f:
        return f.read()


def project_sources():
    """Every .cpp and .h of src/ with its text."""
    files = {}
    for folder, _, names in os.walk(SRC):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                files[path] = read(path)
    return files


def include_closure(files):
    """For each file, the files of src/ it includes, directly or not."""
    direct = {}
    for path, text in files.items():
        found = set()
        for name in INCLUDE.findall(text):
            name = name.decode()
            for base in (SRC, os.path.dirname(path)):
                candidate = os.path.normpath(os.path.join(base, name))
                if candidate in files:
                    found.add(candidate)
                    break
        direct[path] = found
    closure = {}

    def reach(path, seen):
        if path in closure:
            return closure[path]
        if path in seen:
            return set()
        seen.add(path)
        out = set()
        for dep in direct[path]:
            out.add(dep)
            out |= reach(dep, seen)
        closure[path] = out
        return out

    for path in files:
        reach(path, set())
    return closure


def selected_sources(files):
    """The sources that hold a coroutine or may start one: those that
    mention a task (a coroutine body, QCoro) or include a file of src/ that
    does (which declares what they may call)."""
    closure = include_closure(files)
    tasks = {p for p, text in files.items() if TASKS.search(text)}
    chosen = sorted(p for p in files if p.endswith(".cpp") and (p in tasks or closure[p] & tasks))
    covered = set(chosen).union(*(closure[p] for p in chosen))
    for header in sorted(tasks - covered):
        sys.exit(f"tidy_coroutines: no source of src/ includes {os.path.relpath(header, ROOT)}")
    return chosen


def compile_commands(build):
    """Each source's compiler arguments (without the file, -c and -o) and
    folder; a unity batch's command stands for each source it includes."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {}
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        source = os.path.realpath(os.path.join(e["directory"], e["file"]))
        kept, skip = [], False
        for a in args[1:]:
            if skip:
                skip = False
            elif a in ("-o", "-c"):
                skip = a == "-o"
            elif os.path.realpath(os.path.join(e["directory"], a)) != source:
                kept.append(a)
        members = [source]
        if "/Unity/unity_" in source:
            members = [os.path.realpath(n.decode()) for n in INCLUDE.findall(read(source))]
        for m in members:
            commands[m] = (args[0], kept, e["directory"])
    return commands


def run(args, cwd, **kw):
    return subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def tool_versions(compiler):
    out = b""
    for tool in (TIDY, CLANG, compiler):
        out += run([tool, "--version"], ROOT).stdout
    return out


def own_files_digest(paths):
    """The repository's own files as written (comments and all: a NOLINT
    counts); None when one is gone (deleted meanwhile)."""
    h = hashlib.sha256()
    for path in paths:
        h.update(path[len(ROOT):].encode())
        try:
            h.update(read(path))
        except FileNotFoundError:
            return None
    return h.digest()


_pch_sums = {}


def pch_sum(path):
    """A precompiled header's checksum: the one the build writes beside it
    for ccache, or its own."""
    if path not in _pch_sums:
        if os.path.exists(path + ".sum"):
            _pch_sums[path] = read(path + ".sum")
        else:
            _pch_sums[path] = hashlib.sha256(read(path)).digest()
    return _pch_sums[path]


def cache_key(source, compiler, flags, cwd, base):
    """(the key of a source's result, from its preprocessed text; the files
    of src/ it includes) or (None, []) when it does not preprocess
    (clang-tidy then says why). The build's precompiled header stands in
    the text as its name and counts by its checksum."""
    pre = run([compiler, *flags, "-fpch-preprocess", "-E", source], cwd)
    if pre.returncode != 0:
        return None, []
    own = sorted({os.path.realpath(os.path.join(cwd, p.decode())) for p in LINE_MARKER.findall(pre.stdout)})
    own = [p for p in own if p.startswith(SRC + os.sep)]
    h = hashlib.sha256(base)
    h.update("\0".join(flags).replace(ROOT, "@").encode())
    h.update(pre.stdout.replace(ROOT.encode(), b"@"))
    for pch in PCH_USED.findall(pre.stdout):
        h.update(pch_sum(os.path.join(cwd, pch.decode())))
    h.update(own_files_digest(own) or b"")
    return h.hexdigest(), own


class Pchs:
    """clang's own precompiled header for each distinct set of flags that
    includes one of the build's (GCC's cannot be read by clang), made on
    first use."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.made = {}

    def flags_for(self, flags, cwd):
        if "-include" not in flags:
            return flags
        i = flags.index("-include")
        header = flags[i + 1]
        if not header.endswith("cmake_pch.hxx"):
            return flags
        rest = flags[:i] + flags[i + 2:]
        name = hashlib.sha256("\0".join(rest + [header]).encode()).hexdigest()[:16] + ".pch"
        with self.lock:
            event = self.made.get(name)
            first = event is None
            if first:
                event = self.made[name] = threading.Event()
        pch = os.path.join(self.folder, name)
        if first:
            os.makedirs(self.folder, exist_ok=True)
            made = run([CLANG, *rest, "-Wno-everything", "-x", "c++-header", header, "-o", pch + ".tmp"], cwd)
            if made.returncode == 0:
                os.replace(pch + ".tmp", pch)
            event.set()
        event.wait()
        if not os.path.exists(pch):
            return flags
        return rest + ["-include-pch", pch]


def tidy(source, compiler, flags, cwd, pchs):
    flags = pchs.flags_for(flags, cwd)
    args = [TIDY, "--quiet", f"--config-file={CONFIG}", f"--header-filter=^{re.escape(SRC)}/", source,
            "--", *flags]
    done = run(args, cwd)
    findings = []
    lines = (done.stdout + done.stderr).decode(errors="replace").splitlines()
    for i, line in enumerate(lines):
        m = FINDING.match(line)
        if m:
            findings.append((os.path.realpath(m.group(1)), int(m.group(2)), int(m.group(3)), m.group(4),
                             m.group(5), lines[i + 1] if i + 1 < len(lines) else ""))
    failed = done.returncode != 0 and not findings
    if failed:
        findings.append((source, 0, 0, "error", f"clang-tidy failed ({done.returncode}): "
                         + "\n".join(lines[-20:]), ""))
    return findings


def prune(cache):
    limit = time.time() - UNUSED_DAYS * 86400
    for folder, _, names in os.walk(cache):
        for name in names:
            path = os.path.join(folder, name)
            try:
                if os.path.getmtime(path) < limit:
                    os.remove(path)
            except OSError:
                pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "ci"))
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    opts = parser.parse_args()
    build = os.path.realpath(opts.build)
    cache = os.environ.get("MORLAN_TIDY_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "morlan-tidy")
    started = time.time()

    sources = selected_sources(project_sources())
    commands = compile_commands(build)
    for s in [s for s in sources if s not in commands]:
        print(f"tidy_coroutines: {os.path.relpath(s, ROOT)} is not compiled in {build}: not checked")
        sources.remove(s)
    bases = {}
    for compiler in {commands[s][0] for s in sources}:
        bases[compiler] = tool_versions(compiler) + read(CONFIG) + SRC[len(ROOT):].encode()

    def key_of(source):
        compiler, flags, cwd = commands[source]
        key, own = cache_key(source, compiler, flags, cwd, bases[compiler])
        return key, own, own_files_digest(own)

    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        keys = dict(zip(sources, pool.map(key_of, sources)))
    todo = []
    for source, (key, _, _) in keys.items():
        entry = key and os.path.join(cache, key[:2], key)
        if entry and os.path.exists(entry):
            os.utime(entry)
        else:
            todo.append(source)

    pchs = Pchs(os.path.join(build, "tidy-pch"))
    findings = set()

    def check(source):
        compiler, flags, cwd = commands[source]
        found = tidy(source, compiler, flags, cwd, pchs)
        key, own, digest = keys[source]
        # A file edited or deleted meanwhile was checked as it is now, not
        # as keyed.
        if not found and key and digest and own_files_digest(own) == digest:
            os.makedirs(os.path.join(cache, key[:2]), exist_ok=True)
            open(os.path.join(cache, key[:2], key), "wb").close()
        return found

    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        for found in pool.map(check, todo):
            findings.update(found)
    prune(cache)

    for path, line, col, kind, message, text in sorted(findings):
        print(f"{os.path.relpath(path, ROOT)}:{line}:{col}: {kind}: {message}")
        if text:
            print(text)
    print(f"coroutine checks: {len(sources)} files ({len(sources) - len(todo)} unchanged since a clean run), "
          f"{len(findings)} findings, {time.time() - started:.0f} s")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
