# Runs the include check on ROOT and passes only if it fails with exactly the lines of EXPECTED.
#   cmake -DCHECK=<include_check> -DROOT=<tree> -DEXPECTED=<file> -P ExpectViolations.cmake
execute_process(COMMAND ${CHECK} ${ROOT} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE summary)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "include check exited with ${result}, expected 1 (violations found)\n${output}${summary}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "include check reported:\n${output}\nexpected:\n${expected}")
endif()
message(STATUS "include check caught every violation of the fixture: ${summary}")
