#!/usr/bin/env bash
# Soak: the bot plays many levels back to back in one `kpx autoplay` process of the sanitizer
# build (ASan + UBSan + LSan), with its resident memory sampled. Passes when the process ends
# cleanly with no sanitizer report, at least LEVELS levels were played, and the memory after the
# last run is within 5 % of the memory after the first hundred runs (the memory after the first
# hundred levels is printed too).
#
#   scripts/soak.sh [--levels N] [--build DIR] [--out DIR]   (defaults: 10000, out/soak, out/soak-run)
#
# out/soak is the sanitizer preset built optimised (RelWithDebInfo), only the kpx command, brought
# up to date on every soak: the same checks, some three times faster than the -O0 test build (over
# an hour and a half for 10,000 levels there).
# A "level" is one attempt (one line of autoplay's report). Runs go through every shipped level
# from seed 1 on (a run ends at its third loss at one level, or after the last level, back on the
# map), as many as it takes to play LEVELS attempts (autoplay's --total-attempts). Resident memory is read from /proc once a second with the count of
# levels reported by then; stdout reaches the file in blocks, so a sample's count may lag by a few
# dozen levels.
# ASan holds freed memory back in a quarantine before it reuses it, and the resident size climbs
# until the quarantine is full: with the default 256 MB that lasts well past the first hundred
# levels, so the soak runs with 32 MB, full within the first levels; what grows after them is the
# game's. Use-after-free within that window is still caught.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=10000 build=out/soak work=out/soak-run
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --out) work=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
[ -f "$build/CMakeCache.txt" ] ||
  cmake --preset asan -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKPX_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" --target kpx

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=32
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/sanitizers/ubsan.supp
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp

mkdir -p "$work"
report=$work/autoplay.txt samples=$work/rss.txt errors=$work/stderr.txt
shipped=$(ls Resources/kpx_guanqia/*.json | wc -l)
start=$SECONDS
"$build/tools/kpx" autoplay --levels "1-$shipped" --then menu --total-attempts "$levels" > "$report" 2> "$errors" &
pid=$!
: > "$samples"
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
  played=$(wc -l < "$report")
  [ -n "$rss" ] && echo "$((SECONDS - start)) $played $rss" >> "$samples"
  sleep 1
done
wait "$pid" && code=0 || code=$?
played=$(wc -l < "$report")

# Samples are "seconds levels-reported resident-KiB". The first one past a count of levels:
sample_after() { awk -v n="$1" '$2 >= n' "$samples" | head -n 1; }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b - a) * 100 / a }'; }
hundred_runs=$(awk '$3 == "seed=100" { n = NR } END { print n + 0 }' "$report")
read -r _ levels_a rss_a < <(sample_after 100)
read -r _ levels_b rss_b < <(sample_after "$hundred_runs")
read -r last_seconds last_levels last_rss < <(tail -n 1 "$samples")
growth=$(percent "$rss_b" "$last_rss")
echo "levels played: $played in $((SECONDS - start)) s (runs: $(awk '{ print $3 }' "$report" | uniq | wc -l)), wins: $(grep -c 'result=win' "$report" || true)," \
     "stuck: $(grep -c 'result=stuck' "$report" || true)"
echo "resident memory: $rss_a KiB after $levels_a levels; $rss_b KiB after 100 runs ($levels_b levels);" \
     "$last_rss KiB after $last_levels levels, at $last_seconds s"
echo "growth from the first hundred runs: $growth %; from the first hundred levels: $(percent "$rss_a" "$last_rss") %"
status=0
[ "$hundred_runs" -gt 0 ] ||
  { echo "fewer than a hundred runs: no memory after the first hundred to compare with (ask for more levels)"; status=1; }
[ "$code" -eq 0 ] || { echo "kpx autoplay exited with $code (see $errors)"; status=1; }
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$errors"; then
  echo "sanitizer report (in $errors):"
  grep -m 5 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$errors"
  status=1
fi
[ "$played" -ge "$levels" ] || { echo "fewer levels than $levels (exit $code; see $errors)"; status=1; }
awk -v g="$growth" 'BEGIN { exit !(g > 5 || g < -5) }' && { echo "memory moved more than 5 %"; status=1; }
exit $status
