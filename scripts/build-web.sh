#!/usr/bin/env bash
# Builds the game's web page into build-web/ (or $BUILD_DIR) with emscripten, from the libraries that
# scripts/setup-web.sh prepared. The page is build-web/page/: cubeshot.html, .js, .wasm and .data; serve
# that folder over HTTP (python3 -m http.server) and open cubeshot.html. Extra arguments go to cmake's
# configure step. Prints the download sizes, as they are and compressed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
BUILD_DIR=${BUILD_DIR:-build-web}
if [ ! -f "$WEB_PREFIX/lib/libSDL2.a" ]; then
  echo "build-web: no WebAssembly libraries in $WEB_PREFIX; run scripts/setup-web.sh first" >&2
  exit 1
fi
export CUBESHOT_WEB_PREFIX="$WEB_PREFIX"
mkdir -p "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/WebToolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@" >"$BUILD_DIR/configure.log" 2>&1 || { cat "$BUILD_DIR/configure.log"; exit 1; }
cmake --build "$BUILD_DIR" --target cubeshot --parallel "$WEB_JOBS"

page="$BUILD_DIR/page"
mkdir -p "$page"
for ext in html js wasm data; do cp "$BUILD_DIR/apps/cubeshot/cubeshot.$ext" "$page/"; done
echo "build-web: page in $page (serve it: cd $page && python3 -m http.server, then open /cubeshot.html)"
scripts/web-sizes.sh "$page"
