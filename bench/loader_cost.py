#!/usr/bin/env python3
"""What loading a program costs before its `main`: each program given is run
with --help in turn, RUNS times, and the CPU time (user + system, from wait4)
and wall time of each run are summed up as min / median.

    python3 bench/loader_cost.py [--runs 100] PROGRAM [PROGRAM...]
"""
import argparse
import os
import statistics
import subprocess
import time


def one(program):
    start = time.perf_counter()
    proc = subprocess.Popen([program, "--help"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return (usage.ru_utime + usage.ru_stime) * 1000, wall * 1000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()
    cpu = {p: [] for p in args.programs}
    wall = {p: [] for p in args.programs}
    for _ in range(args.runs):
        for p in args.programs:  # in turn, so the machine's load falls on each alike
            c, w = one(p)
            cpu[p].append(c)
            wall[p].append(w)
    print(f"load {os.getloadavg()[0]:.1f}, {args.runs} runs each")
    for p in args.programs:
        print(f"{p}: CPU min {min(cpu[p]):.1f} / median {statistics.median(cpu[p]):.1f} ms, "
              f"wall min {min(wall[p]):.1f} / median {statistics.median(wall[p]):.1f} ms")


if __name__ == "__main__":
    main()
