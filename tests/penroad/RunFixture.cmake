# Runs penroad on a fixture's input and compares its standard output, line by line, with the
# report lines of the expected file (its "#" comment lines are skipped).
#   cmake -DPENROAD=<exe> -DINPUT=<file.hex> -DEXPECTED=<file> [-DARGS=a;b;...] -P RunFixture.cmake
# Standard output must hold the "vhid", "wintab" and "input" lines alone: start-up traces go to
# standard error.

execute_process(
  COMMAND ${PENROAD} ${ARGS}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "penroad failed (${result}):\n${errors}")
endif()

string(REGEX REPLACE "\n$" "" output "${output}")
if(output STREQUAL "")
  set(actual "")
else()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" actual "${output}")
endif()
file(STRINGS ${EXPECTED} expected REGEX "^[^#]")

list(LENGTH actual actualCount)
list(LENGTH expected expectedCount)
if(NOT actualCount EQUAL expectedCount)
  message(FATAL_ERROR "penroad printed ${actualCount} lines, expected ${expectedCount}:\n${output}")
endif()
set(index 0)
foreach(line IN LISTS expected)
  list(GET actual ${index} got)
  if(NOT got STREQUAL line)
    math(EXPR number "${index} + 1")
    message(FATAL_ERROR "line ${number} differs:\n  got      ${got}\n  expected ${line}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
message(STATUS "${actualCount} report lines as expected")
