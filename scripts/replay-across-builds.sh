#!/usr/bin/env bash
# Replays across builds and processors: records games with one build (`kpx autoplay --record`, one
# run of one level per file, levels x seeds) and replays every file with each of the other builds
# (`kpx replay`, which checks the board hash after every move, the end of every attempt and the
# screen the run ended on). Prints the first difference of every file that replays differently and
# one line per build; exits 1 when any file differs.
#
#   scripts/replay-across-builds.sh [--levels A-B] [--seeds A-B] [--record BUILD] [--jobs N] BUILD...
#
# A build is a preset of this tree or a kpx executable (any path with a '/'):
# - presets: default (optimised), asan (ASan + UBSan), o0 (-O0), arm64 and armhf (cross-built, run
#   under qemu-user). Only a preset's `kpx` command is built (configured first when it is not),
#   brought up to date on every call so that no stale build replays old code.
# - executables: e.g. a kpx built from the commit before a change meant to keep the games as they
#   were (speed work): `--record /tmp/old/out/default/tools/kpx default`. One in a cross build
#   directory runs under that build's emulator.
# Defaults: levels 1-15, seeds 1-67 (1,005 games), recorded with default, replayed with asan, o0,
# arm64 and armhf, 4 at a time. The files go to out/replays/<recording build>.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=1-15 seeds=1-67 recorder=default jobs=4
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --record) recorder=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) builds+=("$1"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=(asan o0 arm64 armhf)

# The command that runs a build's kpx (under its emulator when cross-built).
kpx_of() {
  local kpx=$1
  case "$kpx" in
    */*) [ -x "$kpx" ] || { echo "no kpx executable at $kpx" >&2; return 2; } ;;
    *)
      kpx=out/$1/tools/kpx
      if [ ! -f "out/$1/CMakeCache.txt" ]; then
        case "$1" in arm64|armhf) scripts/install-cross-deps.sh "$1" >&2 ;; esac
        cmake --preset "$1" > /dev/null
      fi
      cmake --build "out/$1" --target kpx >&2 ;;
  esac
  kpx=$(realpath "$kpx")
  local cache emulator=
  cache=$(dirname "$(dirname "$kpx")")/CMakeCache.txt
  [ -f "$cache" ] && emulator=$(sed -n 's/^KPX_QEMU:FILEPATH=//p' "$cache")
  echo "$emulator $kpx"
}
# A build's name as a file name: "default", or "tmp_old_out_default_tools_kpx" for a path.
name_of() { local name=${1#/}; echo "${name//\//_}"; }

# The sanitizer build reports as the test suite does, and a report fails the run.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/sanitizers/ubsan.supp
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp

work=out/replays/$(name_of "$recorder")
rm -rf "$work" && mkdir -p "$work"
games=()
for level in $(seq "${levels%-*}" "${levels#*-}"); do
  for seed in $(seq "${seeds%-*}" "${seeds#*-}"); do games+=("$level $seed"); done
done

# One game: `kpx autoplay` records it, whatever its result (a stuck run is recorded too).
record() {
  set -- $1
  $KPX autoplay --level "$1" --seed "$2" --record "$WORK/$1-$2.replay" > /dev/null 2>&1 || true
  [ -s "$WORK/$1-$2.replay" ] || echo "level $1 seed $2: no replay file written"
}
# One replay: prints nothing when it matches, else the file and the first difference.
replay() {
  local out
  out=$($KPX replay "$1" 2>&1) && return 0
  echo "$(basename "$1"): $(grep -m1 -E '^replay differs|^kpx replay:|ERROR: |runtime error' <<<"$out" ||
                            tail -n 1 <<<"$out")"
}
export -f record replay
export WORK=$work

KPX=$(kpx_of "$recorder")
export KPX
start=$SECONDS
printf '%s\n' "${games[@]}" | xargs -P "$jobs" -I{} bash -c 'record "{}"' | tee "$work/record.log"
files=$(find "$work" -name '*.replay' -size +0 | sort -V)
echo "recorded ${#games[@]} games (levels $levels x seeds $seeds) with $recorder in $((SECONDS - start)) s"

status=0
for build in "${builds[@]}"; do
  KPX=$(kpx_of "$build")
  export KPX
  start=$SECONDS
  log=$work/$(name_of "$build").log
  differ=$(xargs -P "$jobs" -n 1 bash -c 'replay "$0"' <<<"$files" | sort -V | tee "$log" | wc -l)
  head -n 5 "$log"
  echo "$build: $(( $(wc -l <<<"$files") - differ )) of $(wc -l <<<"$files") replays match, $differ differ ($((SECONDS - start)) s)"
  [ "$differ" -eq 0 ] || status=1
done
exit $status
