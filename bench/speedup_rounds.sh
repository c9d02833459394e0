#!/usr/bin/env bash
# Rounds of the thread benchmarks, each configuration pinned to the least busy cores of the
# moment (bench/quiet_cores.sh; fifteen workers get cores 0-14), two builds interleaved
# configuration by configuration so that both see the same load:
#   bench/speedup_rounds.sh ROUNDS AFTER_BUILD_DIR [BEFORE_BUILD_DIR] > rounds.txt
# One line a run: round, configuration, build (after/before), milliseconds, load average.
# bench/speedup_rounds.py rounds.txt prints the medians, ranges and same-round speed-ups.
# RUN_PREFIX="chrt -f 10" runs each one at a real-time priority, so that on a machine busy
# with other work the pinned cores are the benchmark's while it runs (docs/performance.md says
# what that changes); SKIP=REGEX leaves out the configurations whose label matches.
set -u
rounds="$1"; after="$2"; before="${3:-}"
quiet="$(cd "$(dirname "$0")" && pwd)/quiet_cores.sh"
run() { # round label build cores program filter
  local dir="$after" cores out
  if [ -n "${SKIP:-}" ] && [[ "$2" =~ $SKIP ]]; then return; fi
  [ "$3" = before ] && dir="$before"
  if [ "$4" = 15 ]; then cores=0-14; else cores="$("$quiet" "$4")"; fi
  out="$(${RUN_PREFIX:-} taskset -c "$cores" "$dir/bench/$5" --benchmark_filter="$6" 2>/dev/null | grep -E '^BM_' | head -1)"
  echo "$1 $2 $3 $(echo "$out" | awk '{print $2}') $(cut -d' ' -f1 /proc/loadavg)"
}
both() {
  run "$r" "$1" after "$2" "$3" "$4"
  if [ -n "$before" ]; then run "$r" "$1" before "$2" "$3" "$4"; fi
}
for r in $(seq 1 "$rounds"); do
  both start_inline 1 bench_voxel_generation 'BM_StartArea/workers:0/'
  both start_w1_1core 1 bench_voxel_generation 'BM_StartArea/workers:1/'
  both start_w1_2cores 2 bench_voxel_generation 'BM_StartArea/workers:1/'
  both start_w2_2cores 2 bench_voxel_generation 'BM_StartArea/workers:2/'
  both start_w15_15cores 15 bench_voxel_generation 'BM_StartArea/workers:15/'
  both volume_inline 1 bench_voxel_generation 'BM_PeerVolume/workers:0/'
  both volume_w1_1core 1 bench_voxel_generation 'BM_PeerVolume/workers:1/'
  both volume_w1_2cores 2 bench_voxel_generation 'BM_PeerVolume/workers:1/'
  both volume_w2_2cores 2 bench_voxel_generation 'BM_PeerVolume/workers:2/'
  both volume_w15_15cores 15 bench_voxel_generation 'BM_PeerVolume/workers:15/'
  both mesh_w1_1core 1 bench_mesher 'BM_MeshStartArea/workers:1/'
  both mesh_w2_2cores 2 bench_mesher 'BM_MeshStartArea/workers:2/'
done
