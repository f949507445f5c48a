#!/usr/bin/env python3
"""Resident memory of a started program by mapping, at its idle point.

    bench/startup/memory_by_mapping.py [--top N] -- PROGRAM [ARGS...]

Runs PROGRAM with MORLAN_STARTUP_PROBE=1 (the client and the bare window
print their first paint and quit a second later), reads /proc/PID/smaps
half a second after the first paint and prints the resident and private
dirty kilobytes of each mapped file (anonymous memory grouped), the number
of mapped shared libraries and the threads by name. Run it under the same
display and session bus as bench/startup/measure.sh.
"""
import collections
import os
import subprocess
import sys
import time


def read_smaps(pid):
    rss = collections.Counter()
    dirty = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 5 and "-" in parts[0] and ":" in parts[3]:
                path = parts[5] if len(parts) > 5 else ""
                name = path if path.startswith("/") else (path or "[anon]")
                if name.startswith("[anon:") or name.startswith("[stack:"):
                    name = "[anon]"
            elif parts and parts[0] == "Rss:":
                rss[name] += int(parts[1])
            elif parts and parts[0] == "Private_Dirty:":
                dirty[name] += int(parts[1])
    return rss, dirty


def threads(pid):
    names = collections.Counter()
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                names[f.read().strip()] += 1
        except OSError:
            pass
    return names


def main():
    args = sys.argv[1:]
    top = 25
    if args[:1] == ["--top"]:
        top = int(args[1])
        args = args[2:]
    if args[:1] == ["--"]:
        args = args[1:]
    env = dict(os.environ, MORLAN_STARTUP_PROBE="1")
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    for line in proc.stdout:
        if line.startswith("first painted window"):
            break
    time.sleep(0.5)
    rss, dirty = read_smaps(proc.pid)
    names = threads(proc.pid)
    proc.wait(timeout=30)

    libs = [n for n in rss if ".so" in os.path.basename(n)]
    print(f"total Rss {sum(rss.values())} kB, private dirty {sum(dirty.values())} kB; "
          f"{len(libs)} shared libraries ({sum(rss[n] for n in libs)} kB); "
          f"{sum(names.values())} threads")
    print(f"{'Rss kB':>8} {'dirty kB':>9}  mapping")
    for n, kb in rss.most_common(top):
        print(f"{kb:>8} {dirty[n]:>9}  {n}")
    rest = sum(kb for n, kb in rss.most_common()[top:])
    print(f"{rest:>8} {'':>9}  (the other {max(0, len(rss) - top)} mappings)")
    print("threads: " + ", ".join(f"{n} x{c}" if c > 1 else n for n, c in sorted(names.items())))


if __name__ == "__main__":
    main()
