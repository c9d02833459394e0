#!/usr/bin/env bash
# Instructions per call of functions, counted by callgrind over one benchmark of a program:
#   bench/callgrind_per_call.sh PROGRAM BENCHMARK_REGEX FUNCTION...
# FUNCTION is a symbol as callgrind names it, e.g. 'Voxel::ChunkGenerator::Generate(Voxel::ChunkCoord const&) const'.
# Prints, for each function, its inclusive instruction count divided by its number of calls.
set -euo pipefail
program="$1"; filter="$2"; shift 2
out="$(mktemp -d)/callgrind.out"
valgrind --tool=callgrind --callgrind-out-file="$out" "$program" --benchmark_filter="$filter" \
  --benchmark_min_time=0.05 >/dev/null 2>&1
for fn in "$@"; do
  callgrind_annotate --tree=caller --inclusive=yes "$out" 2>/dev/null | python3 -c '
import re, sys
fn = sys.argv[1]
pending, calls, total = 0, 0, None
for line in sys.stdin:
    m = re.match(r"\s*([\d,]+) \([^)]*\)\s+(<|\*)\s+(.*)$", line.rstrip())
    if not m:
        pending = 0
        continue
    count, kind, rest = int(m.group(1).replace(",", "")), m.group(2), m.group(3)
    if kind == "<":
        c = re.search(r"\((\d+)x\) \[[^]]*\]$", rest)
        pending += int(c.group(1)) if c else 0
    elif total is None and rest.split(" [")[0].endswith(":" + fn):
        total, calls = count, pending
        pending = 0
if total is None or calls == 0:
    print(f"{fn}: not found")
else:
    print(f"{fn}: {total / calls:,.0f} instructions a call ({calls} calls)")
' "$fn"
done
