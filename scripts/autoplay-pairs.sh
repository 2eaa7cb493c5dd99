#!/usr/bin/env bash
# Wall speed of two kpx builds side by side, under a shared machine's noise: plays the same
# autoplay with both builds back to back on one pinned core, PAIRS times (which build goes first
# alternates), and prints each pair's speed ratio, the median ratio and each build's median moves
# per wall second. A pair shares the machine's state of the moment, so the ratio holds where single
# wall times swing.
#
#   scripts/autoplay-pairs.sh [--core N] [--pairs K] [--resources DIR] BASE_KPX NEW_KPX [AUTOPLAY ARGS...]
#
# Defaults: core 1, 6 pairs, this tree's Resources (so that an older build plays today's content),
# autoplay --levels 1-15 --runs 20. Both builds must play the same moves; the script fails if not.
set -euo pipefail
cd "$(dirname "$0")/.."

core=1 pairs=6 resources=$PWD/Resources
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    --resources) resources=$2; shift 2 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--core N] [--pairs K] [--resources DIR] BASE_KPX NEW_KPX [AUTOPLAY ARGS...]" >&2; exit 2; }
base=$1 new=$2
shift 2
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--levels 1-15 --runs 20)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Plays once with build $1; prints "<nanoseconds> <moves>".
play() {
  local start end
  start=$(date +%s%N)
  taskset -c "$core" "$1" autoplay --resources "$resources" "${args[@]}" --json > "$work/out" 2> /dev/null
  end=$(date +%s%N)
  echo "$((end - start)) $(grep -o '"moves": [0-9]*' "$work/out" | awk '{m += $2} END {print m + 0}')"
}

for p in $(seq "$pairs"); do
  if [ $((p % 2)) = 1 ]; then b=$(play "$base"); n=$(play "$new"); else n=$(play "$new"); b=$(play "$base"); fi
  echo "$b $n" >> "$work/pairs"
done

awk '
  { bt[NR] = $1 / 1e9; bm = $2; nt[NR] = $3 / 1e9; nm = $4; if ($2 != $4) differ = 1 }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    if (differ) { print "the two builds played different moves: not the same games" > "/dev/stderr"; exit 1 }
    line = "pairs (base s / new s):"
    for (i = 1; i <= NR; i++) { r[i] = bt[i] / nt[i]; bs[i] = bm / bt[i]; ns[i] = nm / nt[i]; line = line sprintf(" %.2f/%.2f", bt[i], nt[i]) }
    print line
    lo = r[1]; hi = r[1]; for (i = 2; i <= NR; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    printf "moves %d a run; ratio median %.2f (%.2f to %.2f); moves per wall second, medians: base %.0f, new %.0f\n",
           nm, median(r, NR), lo, hi, median(bs, NR), median(ns, NR)
  }' "$work/pairs"
