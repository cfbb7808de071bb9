# stylora_compile_resources(<target> QRC <file.qrc> [DEPENDS <file>...] [NO_COMPRESS])
#
# Compiles a resource collection with rcc and makes <target>: an interface library that links
# the compiled resources as a whole archive, so that they reach every program that links
# <target>, directly or through a static library, and are never dropped by the linker.
# DEPENDS lists the files the collection holds (or what makes it), so that a changed file
# compiles the resources again. NO_COMPRESS suits files that are compressed already.
function(stylora_compile_resources target)
  cmake_parse_arguments(ARG "NO_COMPRESS" "QRC" "DEPENDS" ${ARGN})
  if(NOT ARG_QRC)
    message(FATAL_ERROR "stylora_compile_resources: QRC is required")
  endif()
  get_filename_component(out ${ARG_QRC} DIRECTORY)
  set(cpp ${out}/qrc_${target}.cpp)
  set(compress)
  if(ARG_NO_COMPRESS)
    set(compress --no-compress)
  endif()
  # The fixed date keeps the file times of the build tree out of the compiled resources, so
  # equal sources give equal objects.
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=0
            $<TARGET_FILE:Qt6::rcc> --name ${target} ${compress} --output ${cpp} ${ARG_QRC}
    DEPENDS ${ARG_QRC} ${ARG_DEPENDS} Qt6::rcc
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)

  add_library(${target}_resources STATIC ${cpp})
  set_target_properties(${target}_resources PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${target}_resources PRIVATE Qt6::Core)

  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_resources>" Qt6::Gui)
endfunction()
