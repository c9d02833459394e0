#!/usr/bin/env bash
# Instructions per call of functions, counted by callgrind over one benchmark of a program:
#   bench/callgrind_per_call.sh PROGRAM BENCHMARK_REGEX FUNCTION...
# FUNCTION is a symbol as callgrind names it, e.g. 'Voxel::ChunkGenerator::Generate(Voxel::ChunkCoord const&) const'.
# Prints, for each function, its inclusive instruction count divided by its number of calls
# (the function as compiled, not the parts of it inlined elsewhere). With CALLER=NAME, only the
# calls made from functions whose name holds NAME are counted.
set -euo pipefail
program="$1"; filter="$2"; shift 2
out="$(mktemp -d)/callgrind.out"
valgrind --tool=callgrind --callgrind-out-file="$out" "$program" --benchmark_filter="$filter" \
  --benchmark_min_time=0.05 >/dev/null 2>&1
for fn in "$@"; do
  callgrind_annotate --tree=caller --inclusive=yes "$out" 2>/dev/null | CALLER="${CALLER:-}" python3 -c '
import os, re, sys
fn, caller = sys.argv[1], os.environ["CALLER"]
pending, pendingCost, calls, total = 0, 0, 0, None
for line in sys.stdin:
    m = re.match(r"\s*([\d,]+) \([^)]*\)\s+(<|\*)\s+(.*)$", line.rstrip())
    if not m:
        pending, pendingCost = 0, 0
        continue
    count, kind, rest = int(m.group(1).replace(",", "")), m.group(2), m.group(3)
    if kind == "<":
        c = re.search(r"\(([\d,]+)x\) \[[^]]*\]$", rest)
        if c and (not caller or caller in rest):
            pending += int(c.group(1).replace(",", ""))
            pendingCost += count
    elif total is None and rest.split(" [")[0].endswith(":" + fn):
        total, calls = (pendingCost if caller else count), pending
        pending, pendingCost = 0, 0
if total is None or calls == 0:
    print(f"{fn}: not found")
else:
    where = f" from {caller}" if caller else ""
    print(f"{fn}{where}: {total / calls:,.0f} instructions a call ({calls} calls)")
' "$fn"
done
