#!/usr/bin/env python3
"""Times commands in turn, round after round, so that a load that drifts on a
shared machine falls on each alike; prints each one's median and its ratio to
the first's.

    bench/interleaved.py ROUNDS ROOT NAME=COMMAND...   (COMMAND's %s is ROOT)
"""
import os
import statistics
import subprocess
import sys
import time

rounds, root, named = int(sys.argv[1]), sys.argv[2], [a.split("=", 1) for a in sys.argv[3:]]
environment = dict(os.environ, MORVELIN_DRIVES="C=" + root)
times = {name: [] for name, _ in named}
for _ in range(3):  # a warm cache
    for _, command in named:
        subprocess.run(command.replace("%s", root), shell=True, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(rounds):
    for name, command in named:
        start = time.perf_counter()
        subprocess.run(command.replace("%s", root), shell=True, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times[name].append(time.perf_counter() - start)
base = statistics.median(times[named[0][0]])
print(f"## {root}, {rounds} rounds\n")
print("| command | median | time / first's |")
print("|---|---:|---:|")
for name, _ in named:
    median = statistics.median(times[name])
    print(f"| {name} | {median * 1000:.1f} ms | {median / base:.3f} |")
print()
