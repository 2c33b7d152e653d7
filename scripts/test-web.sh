#!/usr/bin/env bash
# The web page's test in a real browser: builds the page (scripts/build-web.sh), then runs
# tests/web/page_test.py, which serves it on loopback and drives Debian's chromium headless as a phone:
# into an endless game, 20 s of touches, merges in the page's report, a real frame, the best score kept
# over a reload, no console error, and the same game as a headless desktop run of the same script and
# seed. Exits 0 only when every check holds. Needs scripts/setup-web.sh to have run.
#
# The desktop game for the same-game check: $CUBESHOT_DESKTOP, else build-ci/ or build/ (whichever has
# it); without one that check is left out, with a note. Pictures go to build-web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
desktop=${CUBESHOT_DESKTOP:-}
if [ -z "$desktop" ]; then
  for candidate in build-ci/apps/cubeshot/cubeshot build/apps/cubeshot/cubeshot; do
    if [ -x "$candidate" ]; then desktop=$candidate; break; fi
  done
fi
args=(--page build-web/page --out build-web/test)
if [ -n "$desktop" ]; then
  args+=(--desktop "$desktop")
else
  echo "test-web: no desktop build (scripts/build.sh); the same-game check is left out"
fi
echo "== the page in headless chromium"
exec python3 tests/web/page_test.py "${args[@]}"
