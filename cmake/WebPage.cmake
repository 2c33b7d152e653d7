# cubeshot_web_page(<target> SHELL <html> PRE_JS <js> FILES <host path@page path>...)
# Links an executable as a web page: <target>.html from the shell page, <target>.js (the runtime, with the
# pre-js code ahead of it), <target>.wasm, and <target>.data holding FILES, which the page loads into its
# in-memory file system before main() runs.
function(cubeshot_web_page target)
  cmake_parse_arguments(ARG "" "SHELL;PRE_JS" "FILES" ${ARGN})
  set(_shell "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SHELL}")
  set(_pre "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PRE_JS}")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${_shell};${_pre}")
  # What SDL's Web Audio code calls in the runtime (emscripten's own SDL port adds the same). In a
  # response file: the names start with '$', which CMake's link options cannot pass through unchanged.
  set(_options "${CMAKE_CURRENT_BINARY_DIR}/${target}-link-options.txt")
  file(WRITE "${_options}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
  set(_files)
  foreach(_f ${ARG_FILES})
    list(APPEND _files "SHELL:--preload-file ${_f}")
  endforeach()
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${_shell}" "SHELL:--pre-js ${_pre}" ${_files}
    # One thread and the animation frame drive everything: no shared memory, so no special server headers.
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    # WebGL 2 only (OpenGL ES 3.0); the renderer keeps its data in buffers, so no client-array emulation.
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # The settings store's folder persists in IndexedDB.
    -lidbfs.js -sFORCE_FILESYSTEM=1
    # The page is small and readable as written (and Debian's emcc cannot call its HTML minifier).
    -sMINIFY_HTML=0
    "SHELL:-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    "SHELL:@${_options}")
endfunction()
