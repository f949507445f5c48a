#!/usr/bin/env python3
"""What the heap gained between two reports of the page-switch walk, by call stack.

The walk run with --heap-marks under heaptrack, e.g.
  WALK_WRAPPER="heaptrack -o /tmp/walk" WALK_OPTIONS=--heap-marks \\
    bench/startup/page_switch_memory.sh build/run 600
marks each report with an allocation of 777000 + the switches made. This
reads the profile, takes the live allocations at two of the marks and prints
the call stacks whose live bytes changed most between them:
  bench/startup/heap_growth.py /tmp/walk.zst 100 600 [TOP]
"""
import collections
import subprocess
import sys

MARK = 777000


def main():
    path, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    top = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    text = subprocess.run(['zstdcat', path], capture_output=True, check=True,
                          text=True, errors='replace').stdout
    strings, ips, traces, allocations = [''], [None], [None], []
    live = collections.Counter()
    at_mark = {}
    # heaptrack's interpreted format: one record per line, numbers in hex;
    # '+' and '-' name an allocation record ('a': size and call stack).
    for line in text.split('\n'):
        if not line:
            continue
        kind = line[0]
        if kind == '+':
            index = int(line[2:], 16)
            live[index] += 1
            size = allocations[index][0]
            if MARK <= size < MARK + 1000000:
                at_mark[size - MARK] = collections.Counter(live)
        elif kind == '-':
            live[int(line[2:], 16)] -= 1
        elif kind == 'a':
            fields = line.split()
            allocations.append((int(fields[1], 16), int(fields[2], 16)))
        elif kind == 't':
            fields = line.split()
            traces.append((int(fields[1], 16), int(fields[2], 16)))
        elif kind == 'i':
            ips.append(line.split()[1:])
        elif kind == 's':
            strings.append(line[2:].split(' ', 1)[1] if ' ' in line[2:] else '')
    for mark in (first, last):
        if mark not in at_mark:
            sys.exit(f'no report after {mark} switches; marks: {sorted(at_mark)}')

    def frames(trace, depth=14):
        names = []
        while trace and len(names) < depth:
            ip_index, trace = traces[trace]
            ip = ips[ip_index]
            if len(ip) > 2:
                names.append(strings[int(ip[2], 16)][:90])
            else:
                names.append(ip[0] + ' in ' + strings[int(ip[1], 16)].rsplit('/', 1)[-1])
        return names

    before, after = at_mark[first], at_mark[last]
    by_trace = collections.defaultdict(lambda: [0, 0])
    for index in set(before) | set(after):
        count = after[index] - before[index]
        if count:
            size, trace = allocations[index]
            by_trace[trace][0] += count * size
            by_trace[trace][1] += count
    total = sum(v[0] for v in by_trace.values())
    switches = last - first
    print(f'{total} bytes in {sum(v[1] for v in by_trace.values())} allocations over {switches} switches'
          f' ({total / max(switches, 1):.0f} bytes per switch)')
    for trace, (size, count) in sorted(by_trace.items(), key=lambda item: -abs(item[1][0]))[:top]:
        print(f'\n{size} bytes, {count} allocations')
        for name in frames(trace):
            print('  ' + name)


if __name__ == '__main__':
    main()
