#!/usr/bin/env bash
# The main job: builds if needed, then lets the bot play levels 1 to 3 headless through the
# game's screens (welcome screen, level map, loading, game, result screens, "next" after each win)
# and prints how each level went (the engine demo scene runs first: sprites with actions, an
# armature with frame events, a setting that survives a restart). A picture of every screen the
# bot passes is written, in order. Installs missing Debian packages as root.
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
out/default/tools/kpx autoplay --levels 1-3 --then next --shots "$shots" 2> out/run-autoplay.log || status=$?
echo "screenshots: $shots/seed-1 (one per screen, in order; game log: out/run-autoplay.log)"
exit "$status"
