#!/usr/bin/env bash
# The web page's tests in a real browser. Builds the page (scripts/build-web.sh) and the battle client's
# own page, then runs
#   tests/web/page_test.py    the game's page, served on loopback, in Debian's chromium headless as a phone:
#                             into an endless game, 20 s of touches, merges in the page's report, a real
#                             frame, the best score kept over a reload, no console error, and the same game
#                             as a headless desktop run of the same script and seed;
#   tests/web/client_test.py  the page's battle client against desktop cubeshot-battle processes: login,
#                             match, frames, reconnect, time-out, room lost, the cluster's redirect.
# Exits 0 only when every check of both holds. Needs scripts/setup-web.sh to have run.
#
# The desktop programs (the same-game check's cubeshot, the client test's cubeshot-battle): $CUBESHOT_DESKTOP
# and $CUBESHOT_BATTLE, else those of build-ci/ or build/ (whichever has them); without one, its check is
# left out, with a note. Pictures go to build-web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
scripts/build-web.sh
BUILD_DIR=${BUILD_DIR:-build-web}
cmake --build "$BUILD_DIR" --target client-page --parallel "$WEB_JOBS"
mkdir -p "$BUILD_DIR/client-page"
for ext in html js wasm; do cp "$BUILD_DIR/tests/web/client-page/client-page.$ext" "$BUILD_DIR/client-page/"; done

# desktop <variable value> <path under a build folder>: the given program, else the first one built.
desktop() {
  if [ -n "$1" ]; then echo "$1"; return; fi
  for dir in build-ci build; do
    if [ -x "$dir/$2" ]; then echo "$dir/$2"; return; fi
  done
}
game=$(desktop "${CUBESHOT_DESKTOP:-}" apps/cubeshot/cubeshot)
battle=$(desktop "${CUBESHOT_BATTLE:-}" apps/cubeshot-battle/cubeshot-battle)

failed=0
args=(--page "$BUILD_DIR/page" --out "$BUILD_DIR/test")
if [ -n "$game" ]; then
  args+=(--desktop "$game")
else
  echo "test-web: no desktop build (scripts/build.sh); the same-game check is left out"
fi
echo "== the page in headless chromium"
python3 tests/web/page_test.py "${args[@]}" || failed=1
if [ -n "$battle" ]; then
  echo "== the page's battle client against desktop cubeshot-battle"
  python3 tests/web/client_test.py --page "$BUILD_DIR/client-page" --battle "$battle" || failed=1
else
  echo "test-web: no desktop cubeshot-battle (scripts/build.sh); the battle client's test is left out"
fi
exit $failed
