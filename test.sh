#!/usr/bin/env bash
# Builds the project and runs every test through CTest.
#   ./test.sh             optimised build (out/default)
#   ./test.sh --sanitize  the same suite under ASan + UBSan + LSan (out/asan)
# Missing Debian packages are installed first (as root).
set -euo pipefail
cd "$(dirname "$0")"

preset=default
[ "${1:-}" = "--sanitize" ] && preset=asan

scripts/install-deps.sh
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
