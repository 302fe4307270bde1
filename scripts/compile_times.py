#!/usr/bin/env python3
"""Sums the log of scripts/time_compile.sh by kind of file and lists the heaviest.

    python3 scripts/compile_times.py compile-times.log [N]

Each line of the log is "user sys maxKB output" for one compiler run; the links
are not in it (the build's own CPU time minus this sum is theirs)."""
import collections
import re
import sys


def kind(out):
    if '.gch' in out or 'cmake_pch' in out:
        return 'precompiled headers'
    if re.search(r'(^|/)(test_|ab_test_pch)', out):
        return 'test programs'
    if re.search(r'(^|/)bench', out):
        return 'benchmarks'
    return 'libraries, program and tools'


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    runs = []
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split(None, 3)
            if len(parts) < 4:
                continue  # a failed run's message
            try:
                runs.append((float(parts[0]) + float(parts[1]), int(parts[2]), parts[3].strip()))
            except ValueError:
                continue
    sums = collections.defaultdict(lambda: [0.0, 0])
    for cpu, _, out in runs:
        s = sums[kind(out)]
        s[0] += cpu
        s[1] += 1
    total = sum(cpu for cpu, _, _ in runs)
    print(f'{total:9.1f} s  {len(runs):4d} runs  all compiles')
    for k, (cpu, n) in sorted(sums.items(), key=lambda kv: -kv[1][0]):
        print(f'{cpu:9.1f} s  {n:4d} runs  {k}')
    print(f'\nthe {top} heaviest:')
    for cpu, kb, out in sorted(runs, reverse=True)[:top]:
        print(f'{cpu:7.1f} s {kb // 1024:5d} MB  {out}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
