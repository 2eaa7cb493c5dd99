#!/usr/bin/env bash
# Runs every fuzz target of out/fuzz (build it with: cmake --preset fuzz && cmake --build --preset fuzz)
# for SECONDS each (default 3), seeded by its committed corpus. New inputs go to a scratch
# directory, never into the repository; a crash, hang or sanitizer report fails the run and its
# input is left in LOGDIR (default: a fresh directory under /tmp, removed when all went well),
# named by libFuzzer.
#   tests/fuzz/run.sh [SECONDS] [LOGDIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-3}
status=0
logs=${2:-}
[ -n "$logs" ] || { logs=$(mktemp -d /tmp/kpx-fuzz-logs-XXXXXX); trap '[ $status -ne 0 ] || rm -rf "$logs"' EXIT; }
mkdir -p "$logs"
supp=$PWD/tests/sanitizers
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp"
for corpus in tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  found="$logs/$target.new"
  mkdir -p "$found"
  if out/fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
       -artifact_prefix="$logs/$target-" "$found" "$corpus" > "$logs/$target.log" 2>&1; then
    echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$logs/$target.log" | tail -1)"
  else
    echo "fuzz_$target FAILED (log: $logs/$target.log)"
    grep -E "kpx fuzz:|ERROR|SUMMARY" "$logs/$target.log" | head -3
    status=1
  fi
done
exit $status
