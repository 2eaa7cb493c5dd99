#!/usr/bin/env bash
# The short cross run of CI: for each ARCH (arm64, armhf) builds only the game's tests (game_tests:
# data tables, CSV reader, level files, progress store, board, match rules, play, menus) with the
# cross toolchain and runs them under qemu-user in one process. The whole suite under emulation is
# `./test.sh --arch ARCH`.
#   scripts/cross-short.sh arm64 armhf
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -gt 0 ] || { echo "usage: scripts/cross-short.sh ARCH..." >&2; exit 2; }
for arch in "$@"; do
  start=$SECONDS
  scripts/install-cross-deps.sh "$arch"
  cmake --preset "$arch" > /dev/null
  cmake --build --preset "$arch" --target game_tests
  qemu=$(sed -n 's/^KPX_QEMU:FILEPATH=//p' "out/$arch/CMakeCache.txt")
  (cd "out/$arch/tests/game" && "$qemu" ./game_tests --gtest_brief=1)
  echo "$arch: game tests passed under $(basename "$qemu") in $((SECONDS - start)) s"
done
