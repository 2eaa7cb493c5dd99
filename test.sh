#!/usr/bin/env bash
# Builds the project and runs every test through CTest.
#   ./test.sh             optimised build (out/default)
#   ./test.sh --sanitize  the same suite under ASan + UBSan + LSan (out/asan)
#   ./test.sh --arch arm64|armhf  cross-built for ARM, the tests under qemu-user (out/<arch>)
#   ./test.sh --fuzz [S]  every fuzz target for S seconds (default 3) from its corpus (out/fuzz, clang)
# Missing Debian packages are installed first (as root). CTEST_PARALLEL_LEVEL caps the tests run at
# once (default: one per core), CMAKE_BUILD_PARALLEL_LEVEL the build's jobs.
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--fuzz" ]; then
  scripts/install-deps.sh
  cmake --preset fuzz > /dev/null
  cmake --build --preset fuzz
  exec tests/fuzz/run.sh "${2:-3}"
fi

preset=default
case "${1:-}" in
  --sanitize) preset=asan ;;
  --arch) preset=${2:?usage: ./test.sh --arch arm64|armhf} ;;
esac

scripts/install-deps.sh
if [ "${1:-}" = "--arch" ]; then scripts/install-cross-deps.sh "$preset"; fi
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
