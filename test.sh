#!/usr/bin/env bash
# Builds the project and runs every test through CTest.
#   ./test.sh             optimised build (out/default)
#   ./test.sh --sanitize  the same suite under ASan + UBSan + LSan (out/asan)
#   ./test.sh --fuzz [S]  every fuzz target for S seconds (default 3) from its corpus (out/fuzz, clang)
# Missing Debian packages are installed first (as root).
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--fuzz" ]; then
  scripts/install-deps.sh
  cmake --preset fuzz > /dev/null
  cmake --build --preset fuzz
  exec tests/fuzz/run.sh "${2:-3}"
fi

preset=default
[ "${1:-}" = "--sanitize" ] && preset=asan

scripts/install-deps.sh
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
