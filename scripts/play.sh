#!/usr/bin/env bash
# One command for a player: installs what is missing, builds, and starts the game in a window.
# Arguments go to the game (try --help). On a machine with no display, and no arguments given, it plays a
# scripted minute offscreen instead: it writes a picture of the game (cubeshot-shot.png) and prints the
# session's final state.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo
game=build/apps/cubeshot/cubeshot
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display here; playing a scripted minute offscreen"
  "$game" --screenshot cubeshot-shot.png --at 30 --seconds 31 --script data/scripts/sample-shots.json
  echo "play: picture of the game at 30 s: cubeshot-shot.png"
  exec "$game" --headless --seconds 60 --script data/scripts/sample-shots.json --report json
fi
exec "$game" "$@"
