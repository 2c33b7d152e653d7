# Cross-build for browsers: emscripten's own toolchain file, plus the folder of the WebAssembly libraries
# that scripts/setup-web.sh builds from Debian's sources (CUBESHOT_WEB_PREFIX, from the environment or
# the cache). scripts/build-web.sh passes this file as CMAKE_TOOLCHAIN_FILE.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT CUBESHOT_WEB_PREFIX)
  set(CUBESHOT_WEB_PREFIX "$ENV{CUBESHOT_WEB_PREFIX}")
endif()
if(NOT CUBESHOT_WEB_PREFIX OR NOT EXISTS "${CUBESHOT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries at '${CUBESHOT_WEB_PREFIX}': run scripts/setup-web.sh")
endif()
set(CUBESHOT_WEB_PREFIX "${CUBESHOT_WEB_PREFIX}" CACHE PATH "WebAssembly libraries built by setup-web.sh")

# Native WebAssembly exceptions for every object, the libraries' included (setup-web.sh builds them the
# same way): the game catches errors of bad input (JSON, command line), and unlike emscripten's emulated
# exceptions these cost nothing on paths that do not throw.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
# web-compat/ fills a gap of emscripten's C++ library (see web-compat/coroutine).
set(CMAKE_CXX_FLAGS_INIT
    "-fwasm-exceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/web-compat -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
