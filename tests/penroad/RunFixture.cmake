# Runs penroad on a fixture's input and compares its report lines with the expected ones.
#   cmake -DPENROAD=<exe> -DINPUT=<file.hex> -DEXPECTED=<file> [-DARGS=a;b;...] -P RunFixture.cmake
# Lines other than "vhid", "wintab" and "input" lines (start-up traces) are not compared.

execute_process(
  COMMAND ${PENROAD} ${ARGS}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "penroad failed (${result}):\n${errors}")
endif()

string(REGEX MATCHALL "(vhid|wintab|input)( [0-9a-f][0-9a-f])+" actual "${output}")
file(STRINGS ${EXPECTED} expected REGEX "^(vhid|wintab|input) ")

list(LENGTH actual actualCount)
list(LENGTH expected expectedCount)
if(NOT actualCount EQUAL expectedCount)
  message(FATAL_ERROR "penroad printed ${actualCount} report lines, expected ${expectedCount}:\n${output}")
endif()
set(index 0)
foreach(line IN LISTS expected)
  list(GET actual ${index} got)
  if(NOT got STREQUAL line)
    math(EXPR number "${index} + 1")
    message(FATAL_ERROR "report line ${number} differs:\n  got      ${got}\n  expected ${line}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
message(STATUS "${actualCount} report lines as expected")
