#!/usr/bin/env bash
# One command for a player: installs what is missing, builds, and starts the game.
# Arguments go to the game (try --help). Without a display it runs headless for a short session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x build/apps/cubeshot/cubeshot ]; then
  exec build/apps/cubeshot/cubeshot "$@"
else
  exec build/apps/engine-demo/engine-demo "$@"
fi
