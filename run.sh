#!/usr/bin/env bash
# The main job: builds if needed, then runs the game headless and prints what happened.
# Until the game plays, this runs the engine demo scene (sprites with actions, an armature with
# frame events, a setting that survives a restart). Installs missing Debian packages as root.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default --target kpx > /dev/null

data_dir="out/run-data"
mkdir -p "$data_dir"
out/default/tools/kpx demo --data "$data_dir"
