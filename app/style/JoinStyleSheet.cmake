# cmake -DOUTPUT=<file> -DPARTS=<a.qss|b.qss|...> -P JoinStyleSheet.cmake
#
# Writes the application style sheet: the parts one after the other, each opened by a comment
# that names it. The program reads the style sheet as Latin-1, so every part must be plain
# ASCII (tabs, line ends and printable characters); the build stops at the first part that is
# not, naming it and the line.
if(NOT OUTPUT OR NOT PARTS)
  message(FATAL_ERROR "JoinStyleSheet.cmake: OUTPUT and PARTS are required")
endif()

string(REPLACE "|" ";" PARTS "${PARTS}")
set(_sheet "/* The application style sheet, put together when the program is built. */\n")
foreach(_part IN LISTS PARTS)
  file(READ "${_part}" _text)
  if(_text MATCHES "[^\t\r\n -~]")
    # Find the line for the message.
    string(REGEX MATCH "^[\t\r\n -~]*" _clean "${_text}")
    string(REGEX MATCHALL "\n" _breaks "${_clean}")
    list(LENGTH _breaks _line)
    math(EXPR _line "${_line} + 1")
    message(FATAL_ERROR "${_part}:${_line}: the style sheet must be plain ASCII")
  endif()
  get_filename_component(_name "${_part}" NAME)
  string(APPEND _sheet "\n/* ---- ${_name} ---- */\n\n${_text}")
endforeach()

file(WRITE "${OUTPUT}" "${_sheet}")
