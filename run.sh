#!/usr/bin/env bash
# The main job: builds if needed, then lets the bot play level 1 headless and prints how the run
# went (the engine demo scene runs first: sprites with actions, an armature with frame events, a
# setting that survives a restart). A picture is written after each of the bot's moves, and one
# of the final screen. Installs missing Debian packages as root.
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
status=0
out/default/tools/kpx autoplay --level 1 --shots "$shots" 2> out/run-autoplay.log || status=$?
echo "screenshots: $shots/level-1-seed-1 (game log: out/run-autoplay.log)"
exit "$status"
