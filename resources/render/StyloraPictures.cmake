# stylora_add_pictures(<target> MANIFEST <manifest.txt>)
#
# Renders every entry of the manifest with stylora_svgrender into
# <build>/<target>/ (":/image/Res/a.png" becomes image/Res/a.png there), compiles the
# generated .qrc with rcc and makes <target>: an interface library that links the compiled
# resources as a whole archive, so that the pictures reach every program that links
# <target>, directly or through a static library, and are never dropped by the linker.
#
# The build fails, naming the entry, when an entry has no source or its source is not a
# clean SVG document; the renderer's depfile makes a changed source render again.
function(stylora_add_pictures target)
  cmake_parse_arguments(ARG "" "MANIFEST" "" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "stylora_add_pictures: MANIFEST is required")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(qrc ${out}/${target}.qrc)
  set(cpp ${out}/qrc_${target}.cpp)

  add_custom_command(
    OUTPUT ${qrc}
    COMMAND stylora_svgrender --manifest ${ARG_MANIFEST} --output ${out} --qrc ${qrc}
            --depfile ${out}/${target}.d
    DEPENDS stylora_svgrender ${ARG_MANIFEST}
    DEPFILE ${out}/${target}.d
    COMMENT "Rendering the pictures of ${ARG_MANIFEST}"
    VERBATIM)
  # The PNG files are compressed already. The fixed date keeps the file times of the
  # build tree out of the compiled resources, so equal sources give equal objects.
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=0
            $<TARGET_FILE:Qt6::rcc> --name ${target} --no-compress --output ${cpp} ${qrc}
    DEPENDS ${qrc} Qt6::rcc
    COMMENT "Compiling the pictures of ${target}"
    VERBATIM)

  add_library(${target}_resources STATIC ${cpp})
  set_target_properties(${target}_resources PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${target}_resources PRIVATE Qt6::Core)

  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_resources>" Qt6::Gui)
endfunction()
