#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time (FUZZ_SECONDS,
# default 60): the battle service's message handling, the client library's reading of what the service
# sends, and the game's reading of the match texts its opponent sends (half the time: it is a small target). Exits non-zero when a target finds a crash, a leak, a time-out or a sanitizer report; the input
# that shows it is kept in build-fuzz/findings/<target>/ and named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
FINDINGS="$BUILD_DIR/findings"
if [ "${FUZZ_SKIP_BUILD:-0}" != 1 ]; then  # the script's own test brings targets of its own
  # -O1 keeps the one heavy translation unit (the service) quick to build while fuzzing stays fast.
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCUBESHOT_FUZZ=ON \
    -DCUBESHOT_SANITIZE=ON -DCUBESHOT_BENCH=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target battle_service_fuzz battle_client_fuzz net_text_fuzz --parallel "${JOBS:-$(nproc)}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# fuzz <target> <corpus folder> <what> <seconds> [dictionary]
fuzz() {
  local target=$1 corpus=$2 what=$3 seconds=$4 dict=${5:-}
  local found="$FINDINGS/$target"
  mkdir -p "$work/$target" "$found"
  cp "fuzz/corpus/$corpus"/* "$work/$target/"
  echo "fuzzing $what for ${seconds}s"
  # Findings are written straight into the findings folder, so nothing between the fuzzer and the end of
  # this script can lose them; the log goes to a file, not through a pipe that could end the script.
  local status=0
  "$BUILD_DIR/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 ${dict:+-dict="$dict"} \
    -artifact_prefix="$found/" "$work/$target" >"$work/$target.log" 2>&1 || status=$?
  tail -n 12 "$work/$target.log"
  grep -E '^#[0-9]+.*(cov|DONE)' "$work/$target.log" | tail -n 1 || true
  if [ "$status" -ne 0 ]; then
    cp "$work/$target.log" "$found/"
    echo "fuzzing $target found a problem (exit $status); kept:"
    ls -1 "$found" | sed "s|^|  $found/|"
    failed=1
  fi
}
fuzz battle_service_fuzz battle "the battle service's message handling" "$SECONDS_EACH"
fuzz battle_client_fuzz client "the battle client's message reading" "$SECONDS_EACH"
fuzz net_text_fuzz net "the game's reading of the opponent's match texts" $(( (SECONDS_EACH + 1) / 2 )) fuzz/net.dict
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "fuzzing: no findings"
