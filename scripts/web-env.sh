# Shared settings of the WebAssembly scripts (setup-web.sh, build-web.sh, test-web.sh); sourced, not run.
#
# WEB_CACHE   the cache folder: Debian sources, their builds, the installed libraries (prefix/) and
#             emscripten's own runtime libraries (emcache/). Outside the source tree, so every worktree
#             and CI share one copy.
# EM_CACHE    emscripten's cache is ours, not the read-only one of Debian's package: the game uses native
#             WebAssembly exceptions, whose C++ runtime the package does not ship prebuilt.
_web_home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
WEB_CACHE=${CUBESHOT_WEB_CACHE:-${XDG_CACHE_HOME:-$_web_home/.cache}/cubeshot-web}
WEB_PREFIX="$WEB_CACHE/prefix"
WEB_JOBS=${JOBS:-$(nproc)}
export EM_CACHE="$WEB_CACHE/emcache"
export EM_FROZEN_CACHE=""
export EMCC_CORES="$WEB_JOBS"
# Debian's Node.js 20 keeps acorn (used by emscripten's JavaScript optimiser) in /usr/share/nodejs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Every C and C++ object of the page, libraries included, is built with the same code generation.
WEB_LIB_CFLAGS="-O2 -fwasm-exceptions"
WEB_LIB_CXXFLAGS="-O2 -fwasm-exceptions"
# SQLite for one thread on an in-memory file system: no threads, no shared-memory WAL, no extensions.
WEB_SQLITE_DEFINES="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
-DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0 -DSQLITE_OMIT_SHARED_CACHE"
# emscripten's tools run on Debian's Python, which the emscripten package depends on.
export EMSDK_PYTHON=/usr/bin/python3
