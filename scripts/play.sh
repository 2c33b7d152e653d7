#!/usr/bin/env bash
# One command for a player: installs what is missing, builds, and starts the game in a window.
# Arguments go to the game (try --help). On a machine with no display, and no arguments given, the game
# opens on its menu offscreen, taps 经典模式 and 无尽模式 (data/scripts/menu-endless.json), and the auto
# player plays that game to its end (a quarter of an hour of game time, seconds to run): it writes a picture
# of the game's results (cubeshot-shot.png) and prints the session's final state.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo
game=build/apps/cubeshot/cubeshot
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display here; from the menu into an endless game, which the auto player plays to its end offscreen"
  echo "play: the picture of its results goes to cubeshot-shot.png, its final state follows"
  exec "$game" --screenshot cubeshot-shot.png --script data/scripts/menu-endless.json --autoplay --until-over \
    --seconds 3600 --seed 1 --report json
fi
exec "$game" "$@"
