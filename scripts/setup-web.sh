#!/usr/bin/env bash
# Prepares the WebAssembly toolchain and libraries for scripts/build-web.sh. Idempotent: each step checks
# first and says what it does. Run as root (or through sudo) on Debian 12.
#
#   1. Debian packages: emscripten (3.1.6, with its own clang and binaryen), the source-package tools,
#      chromium and chromium-driver (the browser test), brotli (download sizes).
#   2. A deb-src entry for the same suites as the installed deb entries, so `apt-get source` works.
#   3. `apt-get source` of SDL2, Bullet, FreeType and SQLite into the cache folder, then each built with
#      `emcmake cmake` (SQLite: emcc on its amalgamation) into a static WebAssembly library under
#      $CUBESHOT_WEB_CACHE/prefix. Emscripten's ports (which download their sources) are never used.
#
# The cache folder is $CUBESHOT_WEB_CACHE, by default ${XDG_CACHE_HOME:-~/.cache}/cubeshot-web. A library
# is rebuilt only when its source version or this script's flags change (a stamp file per library).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh

say() { echo "setup-web: $*"; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# ---- 1. packages
PACKAGES=(
  # toolchain: emscripten, CMake, the source packages and what SQLite's amalgamation is made with
  emscripten cmake ninja-build dpkg-dev tcl gcc
  # header-only libraries and the font, from the same packages as the desktop build's
  libglm-dev nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libstb-dev libboost1.81-dev fonts-wqy-microhei
  # the browser test and the download sizes
  chromium chromium-driver brotli python3
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${#missing[@]} missing packages: ${missing[*]}"
  $SUDO apt-get update -qq
  updated=1
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  say "all ${#PACKAGES[@]} packages are installed"
fi

# ---- 2. deb-src
SRC_LIST=/etc/apt/sources.list.d/cubeshot-deb-src
has_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
if has_deb_src; then
  say "a deb-src entry exists"
else
  tmp=$(mktemp -d)
  # deb822 files: each Debian stanza whose Types has deb, copied as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp/src.sources"
  done
  # one-line files: each Debian "deb" line as a "deb-src" line.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$f" >>"$tmp/src.list"
  done
  for kind in sources list; do
    if [ -s "$tmp/src.$kind" ]; then
      say "adding $SRC_LIST.$kind: deb-src for the suites of the installed deb entries"
      $SUDO install -m 0644 "$tmp/src.$kind" "$SRC_LIST.$kind"
    fi
  done
  rm -rf "$tmp"
  if ! has_deb_src; then
    echo "setup-web: found no Debian deb entry to mirror as deb-src" >&2
    exit 1
  fi
  updated=0
fi
if [ "$updated" -eq 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  say "apt-get update (source lists)"
  $SUDO apt-get update -qq
fi

# ---- 3. libraries
mkdir -p "$WEB_CACHE/src" "$WEB_CACHE/build" "$WEB_PREFIX"
export EM_CACHE="$WEB_CACHE/emcache"  # emscripten's own system libraries, built once on first use

# fetch_source <source package>: unpacks its current version into src/, prints the folder.
fetch_source() {
  local pkg=$1 version dir
  version=$(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -V | tail -n 1)
  if [ -z "$version" ]; then
    echo "setup-web: no source package $pkg (is deb-src set up?)" >&2
    exit 1
  fi
  local upstream=${version#*:}
  upstream=${upstream%-*}
  dir=$(find "$WEB_CACHE/src" -maxdepth 1 -type d -name "${pkg}-${upstream%%~*}*" | head -n 1)
  if [ -z "$dir" ]; then
    say "apt-get source $pkg ($version)" >&2
    # Downloaded in a folder apt's unprivileged user may write, then moved into the cache.
    local tmp
    tmp=$(mktemp -d)
    chmod 0777 "$tmp"
    (cd "$tmp" && apt-get source -qq "$pkg=$version" >/dev/null)
    mv "$tmp"/* "$WEB_CACHE/src/"
    rm -rf "$tmp"
    dir=$(find "$WEB_CACHE/src" -maxdepth 1 -type d -name "${pkg}-${upstream%%~*}*" | head -n 1)
  fi
  echo "$dir"
}

# up_to_date <name> <key>: true when <name> was built with exactly <key>.
up_to_date() { [ -f "$WEB_PREFIX/.$1.stamp" ] && [ "$(cat "$WEB_PREFIX/.$1.stamp")" = "$2" ]; }
mark_built() { echo "$2" >"$WEB_PREFIX/.$1.stamp"; }

# emcmake_build <name> <source dir> <cmake args...>
emcmake_build() {
  local name=$1 src=$2
  shift 2
  local build="$WEB_CACHE/build/$name"
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_C_FLAGS="$WEB_LIB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_LIB_CXXFLAGS" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$build.log" 2>&1 || { tail -n 30 "$build.log"; exit 1; }
  cmake --build "$build" --parallel "$WEB_JOBS" >>"$build.log" 2>&1 || { tail -n 30 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 30 "$build.log"; exit 1; }
}

FLAGS_KEY="$WEB_LIB_CFLAGS|$WEB_LIB_CXXFLAGS|$(emcc --version | head -n 1)"

build_sdl2() {
  local src key
  src=$(fetch_source libsdl2)
  key="$(basename "$src")|$FLAGS_KEY|1"
  if up_to_date sdl2 "$key"; then say "SDL2 is built ($(basename "$src"))"; return; fi
  say "building SDL2 from $(basename "$src") (a few minutes)"
  emcmake_build sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  mark_built sdl2 "$key"
}

build_bullet() {
  local src key
  src=$(fetch_source bullet)
  key="$(basename "$src")|$FLAGS_KEY|1"
  if up_to_date bullet "$key"; then say "Bullet is built ($(basename "$src"))"; return; fi
  say "building Bullet from $(basename "$src") (a few minutes)"
  # Only the three libraries the game links; single precision as in Debian's package.
  emcmake_build bullet "$src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF
  mark_built bullet "$key"
}

build_freetype() {
  local src key
  src=$(fetch_source freetype)
  key="$(basename "$src")|$FLAGS_KEY|1"
  if up_to_date freetype "$key"; then say "FreeType is built ($(basename "$src"))"; return; fi
  say "building FreeType from $(basename "$src")"
  # The font is an uncompressed TrueType collection: no zlib, bzip2, PNG, HarfBuzz or Brotli needed.
  emcmake_build freetype "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark_built freetype "$key"
}

build_sqlite() {
  local src key amalgamation
  src=$(fetch_source sqlite3)
  key="$(basename "$src")|$FLAGS_KEY|$WEB_SQLITE_DEFINES|1"
  if up_to_date sqlite "$key"; then say "SQLite is built ($(basename "$src"))"; return; fi
  say "building SQLite from $(basename "$src")"
  local build="$WEB_CACHE/build/sqlite"
  rm -rf "$build"
  mkdir -p "$build"
  # Debian's source is the canonical tree: its own Makefile makes the amalgamation (needs tclsh, a host cc).
  amalgamation="$src/sqlite3.c"
  if [ ! -f "$amalgamation" ]; then
    (cd "$build" && "$src/configure" --disable-tcl >"$build/configure.log" 2>&1 && make sqlite3.c >"$build/make.log" 2>&1) ||
      { tail -n 30 "$build"/*.log; exit 1; }
    amalgamation="$build/sqlite3.c"
  fi
  # shellcheck disable=SC2086
  emcc $WEB_LIB_CFLAGS $WEB_SQLITE_DEFINES -c "$amalgamation" -o "$build/sqlite3.o"
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
  emar rcs "$WEB_PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$(dirname "$amalgamation")/sqlite3.h" "$WEB_PREFIX/include/"
  mark_built sqlite "$key"
}

# The header-only libraries: links to Debian's installed headers, so the web build can include them
# without putting the host's /usr/include (and its C library) on the include path.
link_headers() {
  local name
  for name in glm nlohmann fmt spdlog CLI stb boost; do
    if [ ! -e "/usr/include/$name" ]; then
      echo "setup-web: /usr/include/$name is missing" >&2
      exit 1
    fi
    mkdir -p "$WEB_PREFIX/include"
    ln -sfn "/usr/include/$name" "$WEB_PREFIX/include/$name"
  done
  say "header-only libraries linked into $WEB_PREFIX/include"
}

link_headers
build_sdl2
build_bullet
build_freetype
build_sqlite

# Emscripten builds its own C/C++ runtime libraries on first use; do it now so the first game build
# is not the one that waits.
if [ ! -f "$WEB_CACHE/.runtime.stamp" ] || [ "$(cat "$WEB_CACHE/.runtime.stamp")" != "$FLAGS_KEY" ]; then
  say "building emscripten's runtime libraries"
  probe=$(mktemp -d)
  printf '#include <cstdio>\n#include <stdexcept>\nint main(){try{throw std::runtime_error("x");}catch(...){}std::puts("ok");}\n' \
    >"$probe/probe.cpp"
  # shellcheck disable=SC2086
  em++ $WEB_LIB_CXXFLAGS "$probe/probe.cpp" -o "$probe/probe.js" -sUSE_SDL=0 >"$probe/log" 2>&1 ||
    { cat "$probe/log"; exit 1; }
  rm -rf "$probe"
  echo "$FLAGS_KEY" >"$WEB_CACHE/.runtime.stamp"
fi
say "ready: libraries in $WEB_PREFIX"
