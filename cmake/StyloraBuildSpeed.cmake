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
