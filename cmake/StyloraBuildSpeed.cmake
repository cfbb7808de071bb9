# What makes a build quick: ccache and unity builds. A test run (tools/test.sh) makes five
# builds of the same sources; most of their processor time goes into the Qt headers that every
# source reads again.
#
#   ccache       compiles through ccache when it is installed (STYLORA_CCACHE): a second build
#                of the same sources, in any build tree of the same configuration, is mostly
#                cache hits. The cache is ccache's own, under the user's home; nothing needs it
#                (CCACHE_DISABLE=1 turns it off for one run).
#   unity build  the libraries compile their sources in batches of STYLORA_UNITY_BATCH_SIZE
#                files, included one after another into one generated source, so the headers
#                are read once a batch instead of once a file (STYLORA_UNITY_BUILD). Names at
#                file scope, anonymous namespaces and static functions included, then share
#                one translation unit with the batch's other files: give such a helper a name of
#                its own (kExportConfigSize, not kSize). A source that cannot join a batch (a
#                macro it defines for itself before its includes, say) is marked in its
#                CMakeLists, with a comment saying why:
#                   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
#                The test programs are compiled file by file (StyloraTesting.cmake).
#
# -DSTYLORA_UNITY_BUILD=OFF compiles every source on its own: the build that shows a source
# missing an include its batch neighbours happened to give it.

option(STYLORA_CCACHE "Compile through ccache when it is installed" ON)
option(STYLORA_UNITY_BUILD "Compile the libraries' sources in batches (unity build)" ON)
set(STYLORA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources in one batch of a unity build")

# ccache, unless a compiler launcher is given already (CMAKE_CXX_COMPILER_LAUNCHER, as a cache
# entry or in the environment).
if(STYLORA_CCACHE)
  find_program(STYLORA_CCACHE_PROGRAM ccache)
  foreach(lang C CXX)
    if(STYLORA_CCACHE_PROGRAM AND NOT CMAKE_${lang}_COMPILER_LAUNCHER
       AND NOT DEFINED ENV{CMAKE_${lang}_COMPILER_LAUNCHER})
      # The test programs' precompiled headers (StyloraTesting.cmake) are cached only with
      # these sloppinesses: ccache then hashes the precompiled header's contents.
      set(CMAKE_${lang}_COMPILER_LAUNCHER env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${STYLORA_CCACHE_PROGRAM})
    endif()
  endforeach()
endif()

if(STYLORA_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${STYLORA_UNITY_BATCH_SIZE})
endif()

# moc without the compiler's include directories (MocWithoutSystemHeaders.sh.in says why): for
# every target below DIR that runs AUTOMOC. moc then processes a header in about a third of the
# processor time, and writes the same code. A directory that Qt's own headers are found in stays.
function(stylora_use_quick_moc dir)
  if(NOT TARGET Qt6::moc OR CMAKE_HOST_WIN32)
    return()
  endif()
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  if(NOT moc)
    get_target_property(moc Qt6::moc LOCATION)
  endif()
  get_target_property(qt_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(patterns "")
  set(count 0)
  foreach(implicit IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(NOT implicit IN_LIST qt_dirs)
      list(APPEND patterns "\"-I${implicit}\"")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    return()
  endif()
  list(JOIN patterns " | " STYLORA_MOC_DROPPED_PATTERNS)
  set(STYLORA_MOC_DROPPED_COUNT ${count})
  set(STYLORA_MOC_EXECUTABLE ${moc})
  set(wrapper ${CMAKE_BINARY_DIR}/stylora-moc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/MocWithoutSystemHeaders.sh.in ${wrapper}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  _stylora_set_moc_of_targets(${dir} ${wrapper})
endfunction()

function(_stylora_set_moc_of_targets dir wrapper)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _stylora_set_moc_of_targets(${subdir} ${wrapper})
  endforeach()
endfunction()
