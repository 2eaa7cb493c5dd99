#!/usr/bin/env bash
# The same games on two builds: records games with one build's kpx (`kpx autoplay --record`, one
# run of one level per file, levels x seeds) and replays every file with another build's kpx
# (`kpx replay` checks the board hash after every move, the end of every attempt and the screen
# the run ended on). Prints the first difference of every file that replays differently; exits 1
# when any file differs. For a change meant to keep the games as they were (speed work): record
# with a build of the commit before it, replay with this one.
#
#   scripts/replay-against-build.sh [--levels A-B] [--seeds A-B] [--jobs N] RECORDING_KPX REPLAYING_KPX
#
# Defaults: levels 1-18, seeds 1-17 (306 games), 4 at a time; the files go to out/replays/against.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=1-18 seeds=1-17 jobs=4
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) args+=("$(realpath "$1")"); shift ;;
  esac
done
[ ${#args[@]} -eq 2 ] || { echo "usage: $0 [--levels A-B] [--seeds A-B] [--jobs N] RECORDING_KPX REPLAYING_KPX" >&2; exit 2; }
export RECORDER=${args[0]} REPLAYER=${args[1]} WORK=out/replays/against
rm -rf "$WORK" && mkdir -p "$WORK"

# A game that cannot start (a level that is not shipped) writes no file and is left out.
record() {
  set -- $1
  "$RECORDER" autoplay --level "$1" --seed "$2" --record "$WORK/$1-$2.replay" > /dev/null 2>&1 || true
}
replay() {
  local out
  out=$("$REPLAYER" replay "$1" 2>&1) && return 0
  echo "$(basename "$1"): $(grep -m1 -E '^replay differs|^kpx replay:' <<<"$out" || tail -n 1 <<<"$out")"
}
export -f record replay

for level in $(seq "${levels%-*}" "${levels#*-}"); do
  for seed in $(seq "${seeds%-*}" "${seeds#*-}"); do echo "$level $seed"; done
done | xargs -P "$jobs" -I{} bash -c 'record "{}"'
files=$(find "$WORK" -name '*.replay' -size +0 | sort -V)
total=$(wc -l <<<"$files")
differ=$(xargs -P "$jobs" -n 1 bash -c 'replay "$0"' <<<"$files" | sort -V | tee "$WORK/differences.log" | wc -l)
head -n 5 "$WORK/differences.log"
echo "recorded $total games (levels $levels x seeds $seeds) with $RECORDER;" \
     "$((total - differ)) of $total replay alike with $REPLAYER, $differ differ"
[ "$differ" -eq 0 ]
