#!/usr/bin/env bash
# Checks the dynamic symbols of the game library (libkpx_game.so, the Android native library):
# it exports the JNI entry points and both callbacks from the Java side, and holds or needs nothing
# of the desktop hosts and backends (headless and window hosts, SDL2, cairo, picture files).
#   scripts/check-game-exports.sh NM LIBRARY     (NM: the target's nm, as CMake found it)
set -euo pipefail
nm=${1:?usage: check-game-exports.sh NM LIBRARY}
library=${2:?usage: check-game-exports.sh NM LIBRARY}

symbols=$("$nm" -D --demangle "$library")
status=0
for entry in JNI_OnLoad Java_org_kpx_engine_KpxRenderer_nativeInit \
             Java_com_quorvaplugin_OpMain_coinsReward Java_com_quorvaplugin_OpMain_paySucc; do
  grep -qE "^[0-9a-f]+ T $entry$" <<<"$symbols" || { echo "not exported: $entry"; status=1; }
done
desktop=$(grep -E 'engine::(HeadlessHost|HeadlessOptions|WindowHost|WindowOptions|SdlAudio[A-Za-z]*|Cairo[A-Za-z]*|FrameCapture|PictureStore)| (SDL_|cairo_|jpeg_|png_)' <<<"$symbols" || true)
if [ -n "$desktop" ]; then
  echo "desktop host symbols in $library:"
  echo "$desktop"
  status=1
fi
[ $status -eq 0 ] && echo "$(basename "$library"): JNI entry points and callbacks exported, nothing of the desktop hosts"
exit $status
