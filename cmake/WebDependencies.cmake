# The libraries of the browser build, under the same target names as the desktop's (Dependencies.cmake),
# so every folder's CMakeLists.txt is the same for both. SDL2, Bullet, FreeType and SQLite are static
# WebAssembly builds of Debian's sources (scripts/setup-web.sh); the header-only libraries are Debian's
# installed headers, reached through links in the prefix (the host's /usr/include itself must stay off the
# include path: its C library headers are not the browser's). OpenGL ES is WebGL 2, supplied by emscripten.
set(_web "${CUBESHOT_WEB_PREFIX}")

function(cubeshot_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(_lib ${ARG_LIBS})
    if(NOT EXISTS "${_web}/lib/${_lib}")
      message(FATAL_ERROR "${_web}/lib/${_lib} is missing: run scripts/setup-web.sh")
    endif()
    target_link_libraries(${name} INTERFACE "${_web}/lib/${_lib}")
  endforeach()
  target_include_directories(${name} SYSTEM INTERFACE "${_web}/include" ${ARG_INCLUDES})
  if(ARG_DEFINES)
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  endif()
endfunction()

cubeshot_web_library(SDL2::SDL2 LIBS libSDL2.a)
cubeshot_web_library(Freetype::Freetype LIBS libfreetype.a INCLUDES "${_web}/include/freetype2")
cubeshot_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
cubeshot_web_library(cubeshot_bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                     INCLUDES "${_web}/include/bullet")
cubeshot_web_library(glm::glm)
cubeshot_web_library(nlohmann_json::nlohmann_json)
cubeshot_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
cubeshot_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
cubeshot_web_library(CLI11::CLI11)
cubeshot_web_library(cubeshot_stb INCLUDES "${_web}/include/stb")
# Boost is used for Asio (the battle client's timers and strand), header-only: one thread, no threads made.
cubeshot_web_library(Boost::boost DEFINES BOOST_ASIO_DISABLE_THREADS)
# WebGL 2 and its EGL front are part of emscripten's runtime: nothing to link here.
cubeshot_web_library(PkgConfig::GLES)
cubeshot_web_library(PkgConfig::EGL)
find_package(Threads REQUIRED)
