# Runs the picture renderer on a manifest that must fail the build:
#   cmake -DRENDERER=<stylora_svgrender> -DMANIFEST=<manifest> -DOUTPUT=<folder>
#         -DEXPECT=<regular expression> -P ExpectRenderFailure.cmake
# Passes when the renderer exits with status 1 (not a crash), its output matches EXPECT
# (the entry's name and what is wrong with it) and it wrote no resource collection file.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(
  COMMAND ${RENDERER} --manifest ${MANIFEST} --output ${OUTPUT} --qrc ${OUTPUT}/pictures.qrc
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "the renderer ended with \"${status}\" on ${MANIFEST}; expected 1")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the renderer's message does not match: ${EXPECT}")
endif()
if(EXISTS ${OUTPUT}/pictures.qrc)
  message(FATAL_ERROR "the renderer wrote ${OUTPUT}/pictures.qrc although it failed")
endif()
