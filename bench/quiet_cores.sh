#!/usr/bin/env bash
# Prints the N least busy cores of the moment as a taskset list (e.g. "3,7"), from two samples
# of /proc/stat half a second apart: on a shared machine, pin a benchmark to them with
#   taskset -c "$(bench/quiet_cores.sh 2)" build/bench/bench_voxel_generation ...
set -euo pipefail
n="${1:-1}"
sample() { grep -E '^cpu[0-9]+ ' /proc/stat | awk '{idle=$5+$6; total=0; for (i=2;i<=NF;i++) total+=$i; print $1, idle, total}'; }
a="$(sample)"; sleep 0.5; b="$(sample)"
paste <(echo "$a") <(echo "$b") | awk '{busy=($6-$3)-($5-$2); total=$6-$3; printf "%s %f\n", substr($1,4), (total > 0 ? busy / total : 1)}' |
  sort -k2 -g | head -n "$n" | awk '{print $1}' | sort -n | paste -sd, -
