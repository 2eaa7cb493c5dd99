#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when they are missing.
# As root it runs apt-get; otherwise it prints the command to run and fails.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev default-jdk-headless
  libcairo2-dev libjpeg-dev libpng-dev fonts-dejavu-core libsdl2-dev xvfb
  # Installed without recommends, so what a tool needs at run time that its recommends would
  # bring is named here: xvfb-run needs xauth; clang's sanitizer and libFuzzer runtimes come in
  # libclang-rt-14-dev; llvm gives llvm-symbolizer, so sanitizer reports name their lines.
  xauth clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
