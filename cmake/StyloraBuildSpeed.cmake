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
# missing an include its batch neighbours happened to give it. tools/test.sh's last stage checks
# that every source compiles on its own, without the batches and the precompiled headers below
# (tools/check-includes.sh, cmake/StandaloneSources.cmake).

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
      # Paths below the project's folder are hashed relative to it, and the folder a compile
      # runs in is not hashed: a fresh clone of the same sources finds what another clone
      # compiled. The test programs' precompiled headers (StyloraTesting.cmake) are cached only
      # with these sloppinesses; ccache then hashes the checksum written beside each header
      # (PchChecksum.sh) instead of its contents, which name the clone's folder.
      set(CMAKE_${lang}_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_PCH_EXTSUM=true ${STYLORA_CCACHE_PROGRAM})
      set(STYLORA_CCACHE_LAUNCHER ON)
    endif()
  endforeach()
endif()

# The launcher, for the compiles of tools/check-includes.sh (cmake/StandaloneSources.cmake).
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/stylora_compiler_launcher.txt CONTENT "${CMAKE_CXX_COMPILER_LAUNCHER}")

if(STYLORA_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${STYLORA_UNITY_BATCH_SIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source is an included file, and GCC takes a class of a source's
    # anonymous namespace used by another of its classes (a test fixture and its tests) for one
    # of a header, which every includer would get a different copy of.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# Precompiled headers, in clang builds. Reading the Qt headers is about half of compiling a
# source of the window's libraries and most of compiling a test program. Targets compiled with
# the same flags share one header, made once a build by a small owner target of those flags:
#   - the libraries that use Qt (stylora_library_pch; STYLORA_LIBRARY_PCH), one header of the
#     Qt modules and the standard headers (cmake/pch/QtHeaders.h); in the sanitizer build that
#     also serves the fuzz targets the window's libraries, compiled without libFuzzer's
#     coverage (stylora_window_code), have one of their own;
#   - the test programs (STYLORA_TEST_PCH, StyloraTesting.cmake).
# clang loads a precompiled header lazily, in a fraction of a second, and refuses one whose
# macros differ in value from the command line, so a mismatch stops the build instead of
# slipping through; the users may define macros the owner does not (QT_WIDGETS_LIB). GCC's
# precompiled header of the same Qt headers is some 200 MB and takes as long to load as the
# headers take to read: GCC builds go without. A source that compiles only with the header, as
# it names a Qt class it does not include, shows in a build with -DSTYLORA_LIBRARY_PCH=OFF, and
# fails tools/check-includes.sh.
option(STYLORA_LIBRARY_PCH "The libraries that use Qt share precompiled headers (clang builds)" ON)

# Makes target OWNER the owner of the shared precompiled header of KIND, made of HEADER.
function(stylora_pch_owner owner kind header)
  # Where target_precompile_headers writes the header.
  set_property(GLOBAL PROPERTY STYLORA_PCH_FILE_${kind}
    ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${owner}.dir/cmake_pch.hxx.pch)
  # The users wait for the header itself: a dependency on a library target only orders their
  # compiling after what the library's own compiling waits for.
  add_custom_target(${owner}_header DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${owner}.dir/cmake_pch.hxx.pch)
  add_dependencies(${owner}_header ${owner})
  set_property(GLOBAL PROPERTY STYLORA_PCH_OWNER_${kind} ${owner}_header)
  # (A deferred call reads its arguments when it runs: the kind is written into it now.)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL _stylora_pch_depends ${kind})")
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  # Without its time stamp the precompiled header is the same from one build to the next, and
  # ccache can reuse what was compiled with it, in another clone too (PchChecksum.sh).
  target_compile_options(${owner} PRIVATE -Xclang -fno-pch-timestamp)
  if(STYLORA_CCACHE_LAUNCHER)
    set_target_properties(${owner} PROPERTIES CXX_COMPILER_LAUNCHER
      "sh;${PROJECT_SOURCE_DIR}/cmake/PchChecksum.sh;${PROJECT_SOURCE_DIR};${PROJECT_BINARY_DIR};${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
  target_precompile_headers(${owner} PRIVATE ${header})
endfunction()

# Owner OWNER of a header of the Qt modules: Qt Core's definitions only, which every user has;
# the other modules' headers are read through their include directories.
function(stylora_pch_qt_modules owner)
  target_link_libraries(${owner} PRIVATE Qt6::Core)
  foreach(module Gui Widgets Network Xml)
    target_include_directories(${owner} PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

# Gives TARGET the shared precompiled header of KIND.
function(stylora_use_pch target kind)
  # The header through the compiler's own option rather than target_precompile_headers'
  # REUSE_FROM, which passes it through -Xclang: ccache names a path given to -include-pch
  # relative to the project's folder in its hash, and so finds the objects another clone
  # compiled; one passed through -Xclang it hashes as it stands, with the clone's folder.
  get_property(pch GLOBAL PROPERTY STYLORA_PCH_FILE_${kind})
  get_property(owner GLOBAL PROPERTY STYLORA_PCH_OWNER_${kind})
  target_compile_options(${target} PRIVATE -Winvalid-pch -include-pch ${pch})
  add_dependencies(${target} ${owner})
  set_property(GLOBAL APPEND PROPERTY STYLORA_PCH_USERS_${kind} ${target})
endfunction()

# Every source of the targets that use the precompiled header of KIND is compiled again when the
# header is: run once all targets are defined. (A unity batch's source is made later and does not
# take its sources' dependencies; its depfile names every header the precompiled header was made
# of, so it is compiled again when one of them changes.)
function(_stylora_pch_depends kind)
  get_property(pch GLOBAL PROPERTY STYLORA_PCH_FILE_${kind})
  get_property(users GLOBAL PROPERTY STYLORA_PCH_USERS_${kind})
  foreach(user IN LISTS users)
    stylora_target_source_paths(${user} "\\.(c|cc|cpp|cxx)$" sources)
    foreach(source IN LISTS sources)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${user} APPEND PROPERTY OBJECT_DEPENDS ${pch})
    endforeach()
  endforeach()
endfunction()

# Gives library TARGET, which uses Qt, the libraries' shared precompiled header. WINDOW: one of
# the window's libraries (stylora_window_code).
function(stylora_library_pch target)
  cmake_parse_arguments(ARG "WINDOW" "" "" ${ARGN})
  if(NOT STYLORA_LIBRARY_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(kind libqt)
  if(ARG_WINDOW AND STYLORA_FUZZ AND STYLORA_SANITIZE)
    set(kind libqt_window)
  endif()
  set(owner stylora_pch_${kind})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch/Owner.cpp)
    if(kind STREQUAL "libqt_window")
      stylora_window_code_options(${owner})
    endif()
    stylora_pch_owner(${owner} ${kind} ${PROJECT_SOURCE_DIR}/cmake/pch/QtHeaders.h)
    stylora_pch_qt_modules(${owner})
  endif()
  stylora_use_pch(${target} ${kind})
endfunction()

# Sets VARIABLE to moc's path.
function(_stylora_moc_executable variable)
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  if(NOT moc)
    get_target_property(moc Qt6::moc LOCATION)
  endif()
  set(${variable} ${moc} PARENT_SCOPE)
endfunction()

# moc without the compiler's include directories (MocWithoutSystemHeaders.sh.in says why): for
# every target below DIR that runs AUTOMOC. moc then processes a header in about a third of the
# processor time, and writes the same code. A directory that Qt's own headers are found in stays,
# except for the tests' support libraries, the benchmarks and the fuzz targets (the test
# programs run moc without AUTOMOC, stylora_test_moc below): their classes derive from Qt's
# without macros of Qt's in their declarations, and moc writes the same code for them without
# reading Qt's headers, save the Q_MOC_INCLUDE lines of Qt's own classes (the compiler finds the
# same declarations through the test's includes). That is most of AUTOMOC's time in a build, a
# hundred and more test programs each reading the Qt headers again for one class.
function(stylora_use_quick_moc dir)
  if(NOT TARGET Qt6::moc OR CMAKE_HOST_WIN32)
    return()
  endif()
  _stylora_moc_executable(moc)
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
  set(wrapper ${CMAKE_BINARY_DIR}/stylora-moc)
  _stylora_moc_wrapper(${wrapper} ${moc} "${count} folders" "${patterns}")
  # Qt's headers: the folder of QtCore's and every folder below it, and the folders Qt6::Core
  # names beside it (its mkspecs).
  set(test_patterns ${patterns})
  foreach(qt_dir IN LISTS qt_dirs)
    list(APPEND test_patterns "\"-I${qt_dir}\"")
    math(EXPR count "${count} + 1")
  endforeach()
  get_target_property(core_headers Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(qt_dir IN LISTS core_headers)
    if(qt_dir MATCHES "/QtCore$")
      get_filename_component(qt_root ${qt_dir} DIRECTORY)
      list(APPEND test_patterns "\"-I${qt_root}/\"*")
    endif()
  endforeach()
  set(test_wrapper ${CMAKE_BINARY_DIR}/stylora-moc-tests)
  _stylora_moc_wrapper(${test_wrapper} ${moc} "${count} folders and those below Qt's" "${test_patterns}")
  _stylora_set_moc_of_targets(${dir} ${wrapper} ${test_wrapper})
endfunction()

function(_stylora_moc_wrapper wrapper moc count patterns)
  list(JOIN patterns " | " STYLORA_MOC_DROPPED_PATTERNS)
  set(STYLORA_MOC_DROPPED_COUNT ${count})
  set(STYLORA_MOC_EXECUTABLE ${moc})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/MocWithoutSystemHeaders.sh.in ${wrapper}
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endfunction()

# Sets VARIABLE to the absolute paths of TARGET's sources whose names match PATTERN (sources
# given by generator expressions left out).
function(stylora_target_source_paths target pattern variable)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(paths "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\$<" AND source MATCHES "${pattern}")
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND paths ${path})
    endif()
  endforeach()
  set(${variable} ${paths} PARENT_SCOPE)
endfunction()

# Sets VARIABLE to whether a source of TARGET, or the header beside a source that AUTOMOC would
# find, declares a class for moc.
function(_stylora_has_class_for_moc target variable)
  stylora_target_source_paths(${target} "\\.(cpp|h)$" paths)
  foreach(path IN LISTS paths)
    string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
    foreach(file IN ITEMS ${path} ${header})
      if(EXISTS ${file})
        file(STRINGS ${file} marks REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(marks)
          set(${variable} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${variable} FALSE PARENT_SCOPE)
endfunction()

function(_stylora_set_moc_of_targets dir wrapper test_wrapper)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      get_target_property(source_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source_dir})
      # AUTOMOC only where there is something to moc: with nothing, it still costs the target
      # a step and an object of its own.
      _stylora_has_class_for_moc(${target} has_class)
      if(NOT has_class)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      elseif(relative MATCHES "^(tests|bench|fuzz)(/|$)")
        # A test's support library, a benchmark or a fuzz target.
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${test_wrapper})
      else()
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _stylora_set_moc_of_targets(${subdir} ${wrapper} ${test_wrapper})
  endforeach()
endfunction()

# moc for test program NAME without AUTOMOC. AUTOMOC costs every target a step of its own (the
# compiler's predefined macros written out, every source scanned, moc's dependencies resolved)
# and one more object to compile, even with nothing to moc, which is most of a test program's
# share of a build beside its own source. Here a test source with a class for moc gets one moc
# run, whose output the source includes at its end (#include "<Source>.moc"), and a header of
# the program's sources with such a class a moc_<Header>.cpp compiled with it. moc reads the
# project's headers only (see stylora_use_quick_moc) and the compiler's predefined macros of the
# build, written once.
function(stylora_test_moc name)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(NOT TARGET Qt6::moc)
    return()
  endif()
  _stylora_moc_executable(moc)
  set(predefs ${CMAKE_BINARY_DIR}/stylora_moc_predefs.h)
  get_property(predefs_written GLOBAL PROPERTY STYLORA_MOC_PREDEFS_WRITTEN)
  if(NOT predefs_written)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER_PREDEFINES_COMMAND} OUTPUT_FILE ${predefs}
                    RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "moc's predefined macros: ${CMAKE_CXX_COMPILER_PREDEFINES_COMMAND} failed")
    endif()
    set_property(GLOBAL PROPERTY STYLORA_MOC_PREDEFS_WRITTEN TRUE)
  endif()
  # The include folders in the project's source and build trees, and the program's definitions.
  # Not the folder moc writes into: the source's #include of its own output would then be found
  # there, and the output would depend on itself.
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
  set(project_dirs "")
  foreach(dir ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${out_dir})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${dir}")
    list(APPEND project_dirs "${escaped}")
  endforeach()
  list(POP_BACK project_dirs own_dir)
  list(JOIN project_dirs "|" project_dirs)
  set(includes "$<FILTER:$<FILTER:$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>,INCLUDE,^(${project_dirs})(/|$)>,EXCLUDE,^${own_dir}/?$>")
  set(definitions "$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>")
  set(parameters ${out_dir}/parameters)
  file(GENERATE OUTPUT ${parameters} CONTENT
    "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},\n-D>\n>$<$<BOOL:${includes}>:-I$<JOIN:${includes},\n-I>\n>--include\n${predefs}\n")

  get_target_property(sources ${name} SOURCES)
  set(generated "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(STRINGS ${path} marks REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|^#include \"[^\"]+\\.moc\"")
    if(NOT marks)
      continue()
    endif()
    get_filename_component(base ${path} NAME_WE)
    if(path MATCHES "\\.h$")
      set(output ${out_dir}/moc_${base}.cpp)
    elseif(marks MATCHES "#include \"${base}\\.moc\"")
      set(output ${out_dir}/${base}.moc)
    else()
      message(FATAL_ERROR "${path}: a test source with a class for moc ends with #include \"${base}.moc\"")
    endif()
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${path})
    add_custom_command(OUTPUT ${output}
      COMMAND ${moc} @${parameters} --output-dep-file --dep-file-path ${output}.d -o ${output} ${path}
      DEPENDS ${path} ${parameters} ${moc}
      DEPFILE ${output}.d
      COMMENT "moc ${shown}"
      VERBATIM)
    list(APPEND generated ${output})
  endforeach()
  if(generated)
    target_sources(${name} PRIVATE ${generated})
    target_include_directories(${name} PRIVATE ${out_dir})
  endif()
endfunction()
