#!/usr/bin/env bash
# The main job: builds if needed, then runs the game headless and prints what happened.
# Until the game plays, this runs the engine demo scene (sprites with actions, an armature with
# frame events, a setting that survives a restart) and writes pictures of the shipped levels'
# boards. Installs missing Debian packages as root.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default --target kpx kpx_pictures kpx_sounds > /dev/null

data_dir="out/run-data"
mkdir -p "$data_dir"
out/default/tools/kpx demo --data "$data_dir"

shots="out/run-shots"
rm -rf "$shots"
for level in 1 2 3 4 5 6 7; do
  out/default/tools/kpx shot --level "$level" --frames 60 --out "$shots/level-$level" --data "$data_dir" 2> /dev/null
done
echo "screenshots: $shots"
