# stylora_add_pictures(<target> MANIFEST <manifest.txt>)
#
# Renders every entry of the manifest with stylora_svgrender into
# <build>/<target>/ (":/image/Res/a.png" becomes image/Res/a.png there) and compiles the
# generated .qrc into <target> (stylora_compile_resources): an interface library through
# which the pictures reach every program that links it, directly or through a static library.
#
# The build fails, naming the entry, when an entry has no source or its source is not a
# clean SVG document; the renderer's depfile makes a changed source render again.
include(StyloraResources)

function(stylora_add_pictures target)
  cmake_parse_arguments(ARG "" "MANIFEST" "" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "stylora_add_pictures: MANIFEST is required")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(qrc ${out}/${target}.qrc)

  add_custom_command(
    OUTPUT ${qrc}
    COMMAND stylora_svgrender --manifest ${ARG_MANIFEST} --output ${out} --qrc ${qrc}
            --depfile ${out}/${target}.d
    DEPENDS stylora_svgrender ${ARG_MANIFEST}
    DEPFILE ${out}/${target}.d
    COMMENT "Rendering the pictures of ${ARG_MANIFEST}"
    VERBATIM)
  # The PNG files are compressed already.
  stylora_compile_resources(${target} QRC ${qrc} NO_COMPRESS)
endfunction()
