#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time (FUZZ_SECONDS,
# default 60). Exits non-zero when a target finds a crash, a leak or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
BUILD_DIR=build-fuzz
# -O1 keeps the one heavy translation unit (the service) quick to build while fuzzing stays fast.
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCUBESHOT_FUZZ=ON \
  -DCUBESHOT_SANITIZE=ON -DCUBESHOT_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target battle_service_fuzz --parallel "${JOBS:-$(nproc)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/battle"
cp fuzz/corpus/battle/* "$work/battle/"
echo "fuzzing the battle service's message handling for ${SECONDS_EACH}s"
"$BUILD_DIR/fuzz/battle_service_fuzz" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 \
  -artifact_prefix="$work/" "$work/battle" 2>&1 | tail -n 20
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "fuzzing found a problem (exit $status); the input is kept in build-fuzz/findings/"
  mkdir -p "$BUILD_DIR/findings"
  cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$BUILD_DIR/findings/" 2>/dev/null || true
  exit 1
fi
echo "fuzzing: no findings"
