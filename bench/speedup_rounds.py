#!/usr/bin/env python3
"""Medians, ranges and same-round speed-ups of bench/speedup_rounds.sh's output."""
import collections
import statistics
import sys

times = collections.defaultdict(dict)
loads = []
labels = []
for line in open(sys.argv[1]):
    f = line.split()
    if len(f) != 5:
        continue
    rnd, label, build, ms, load = f
    if label not in labels:
        labels.append(label)
    loads.append(float(load))
    try:
        times[(label, build)][rnd] = float(ms)
    except ValueError:
        pass


def show(values):
    if not values:
        return "-"
    return f"{statistics.median(values):.3g} ({min(values):.3g}-{max(values):.3g})"


print(f"load average {min(loads):.1f}-{max(loads):.1f}")
builds = sorted({b for (_, b) in times})
for label in labels:
    print(label, " ".join(f"{b} {show(list(times[(label, b)].values()))} ms" for b in builds))
for label in labels:
    base = label.split("_")[0] + ("_w1_1core" if label.startswith("mesh") else "_inline")
    if label == base or not label.startswith(label.split("_")[0]):
        continue
    for b in builds:
        num, den = times[(base, b)], times[(label, b)]
        s = [num[r] / den[r] for r in den if r in num and den[r] > 0]
        print(f"speed-up {label} ({b}) {show(s)}")
