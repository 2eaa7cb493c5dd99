#!/usr/bin/env bash
# Installs what a cross build for ARCH (arm64 or armhf) needs, when it is missing: Debian's cross
# compiler, qemu-user to run the results, and the target's libraries from Debian's multiarch
# packages (the architecture is added to dpkg first). Used by `./test.sh --arch ARCH`, so a plain
# ./test.sh never pays for them. As root it runs apt-get; otherwise it prints the commands and fails.
set -euo pipefail

arch=${1:?usage: install-cross-deps.sh arm64|armhf}
case "$arch" in
  arm64) compiler=g++-aarch64-linux-gnu ;;
  armhf) compiler=g++-arm-linux-gnueabihf ;;
  *) echo "unknown architecture: $arch (arm64 or armhf)" >&2; exit 2 ;;
esac

packages=("$compiler" qemu-user)
for lib in libcairo2-dev libjpeg-dev libsdl2-dev libgtest-dev libgmock-dev; do
  packages+=("$lib:$arch")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

known=$(dpkg --print-foreign-architectures | grep -cx "$arch" || true)
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages for $arch: ${missing[*]}" >&2
  [ "$known" -eq 0 ] && echo "add the architecture with: sudo dpkg --add-architecture $arch" >&2
  echo "install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "installing for $arch: ${missing[*]}"
[ "$known" -eq 0 ] && dpkg --add-architecture "$arch"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
