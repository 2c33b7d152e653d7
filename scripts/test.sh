#!/usr/bin/env bash
# One command for the whole test suite: installs what is missing, builds with warnings as errors, runs every
# test through CTest, then the sanitizer build's tests and a bounded fuzzing run where they apply.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=${JOBS:-$(nproc)}

echo "== build (warnings are errors)"
# No debug information here: it is a third of this build's compile time, and a failing test names its file
# and line without it (the sanitizer build below keeps line tables for stack traces).
BUILD_DIR=build-ci scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCUBESHOT_WERROR=ON
echo "== tests"
ctest --test-dir build-ci --output-on-failure --parallel "$JOBS" --timeout 600
echo "== levels (every level calm and proven, the auto player's games, the table's plan)"
build-ci/apps/cubeshot-levels/cubeshot-levels check data/levels.json --seeds 20 --jobs "$JOBS" --content

if [ "${CUBESHOT_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== tests under address and undefined-behaviour sanitizers"
  # Line tables are enough for the sanitizers' stack traces, and keep this build a fraction of full debug
  # information's size on disk and at link time.
  BUILD_DIR=build-asan scripts/build.sh -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCUBESHOT_WERROR=ON -DCUBESHOT_SANITIZE=ON -DCUBESHOT_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure --parallel "$JOBS" \
    --timeout 900 -LE nosan
fi

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing (bounded)"
  scripts/fuzz.sh
fi
echo "== all tests passed"
