#!/usr/bin/env bash
# The cascade benchmark's per-frame logic under a shared machine's noise: runs the benchmark in N
# processes (default 5), takes for every frame the fastest of them (every process plays the same
# frames) and prints the median and the worst of those.
#
#   scripts/cascade-fastest.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq "$n"); do
  KPX_CASCADE_FRAMES=$work/$i out/default/tests/bench/engine_bench \
    --benchmark_filter=BM_CascadeFrame > "$work/$i.out"
  grep -m1 BM_Cascade "$work/$i.out"
done
paste -d' ' "$work"/[0-9]* | awk '{m=$1; for(i=2;i<=NF;i++) if($i<m) m=$i; print m}' | sort -g > "$work/fastest"
frames=$(wc -l < "$work/fastest")
echo "fastest of $n processes per frame over $frames frames:" \
     "median $(sed -n "$((frames / 2 + 1))p" "$work/fastest") us," \
     "worst $(tail -n 1 "$work/fastest") us"
