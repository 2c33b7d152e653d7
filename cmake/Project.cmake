# Shared build settings and the one helper every folder uses to become a library target.

function(cubeshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                         -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)  # clang has no such level
  endif()
  if(CUBESHOT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Rebuilds (the sanitizer build, a second CI run on the same machine) reuse compiled objects.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(CUBESHOT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The engine's checks for programmer errors (engine/log/Assert.h) run in every sanitizer build.
  add_compile_definitions(CUBESHOT_ASSERTS)
endif()

# The sources under a folder, subfolders included, for the platform being built: a back-end that differs in
# a browser keeps the desktop part in <Class>.desktop.cpp and the browser part in <Class>.web.cpp, beside
# the shared <Class>.cpp.
function(cubeshot_platform_sources out dir)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(EMSCRIPTEN)
    list(FILTER _all EXCLUDE REGEX "\\.desktop\\.cpp$")
  else()
    list(FILTER _all EXCLUDE REGEX "\\.web\\.cpp$")
  endif()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# cubeshot_library(<target> DEPS <libs...>)
# Builds every .cpp under the calling folder, subfolders included (an engine folder's internal/, the rooms
# of game/), for this platform, into a static library named <target>. Headers are included by their path
# from the repository root ("engine/runtime/World.h"); which folder may include which is checked by
# tests/architecture.
function(cubeshot_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  cubeshot_platform_sources(_sources ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_sources)
    add_library(${target} STATIC ${_sources} ${_headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    cubeshot_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# cubeshot_test(<name> DEPS <libs...> [LABELS <labels...>] [SERIAL]): every .cpp of the calling folder as
# one GoogleTest executable. SERIAL tests run alone, for suites whose bounds are about time.
function(cubeshot_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS;LABELS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  cubeshot_warnings(${name})
  # Discovered tests cannot carry a list-valued property, so labels go on the test folder, which CTest
  # applies to every test in it.
  if(ARG_LABELS)
    set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
  endif()
  set(_serial)
  if(ARG_SERIAL)
    set(_serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "CUBESHOT_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${_serial})
endfunction()
