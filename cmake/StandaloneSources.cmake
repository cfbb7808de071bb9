# Writes a Ninja file that compiles every source of a built build tree on its own, as a build
# without unity batches compiles it, syntax only:
#   cmake -DBUILD=<build folder> [-DKEEP_PCH=ON] -P cmake/StandaloneSources.cmake
#   ninja -C <build folder> -f standalone/build.ninja -k 0
# (tools/check-includes.sh does both.) A source that names a class it does not include, and was
# given it by the sources before it in its unity batch, fails here as it fails in a build with
# -DSTYLORA_UNITY_BUILD=OFF; without KEEP_PCH also one given it by a shared precompiled header,
# as in a packager's build (GCC has no precompiled headers).
#
# Every entry of the build's compile_commands.json is taken with its own flags, less the shared
# precompiled header (-Winvalid-pch -include-pch <file>) unless KEEP_PCH is on, and compiled with
# -fsyntax-only: the same parsing and checking as a compile, without the code. A unity batch's
# entry stands for each of the sources it includes, each compiled alone with the batch's flags.
# Sources from outside the project (googletest's) and the precompiled headers' own sources are
# left out; the build's generated sources (moc's, the resources') are in, as moc's output
# includes the project's headers alone. The build must be built: the generated sources and
# headers are read.
#
# Through the build's compiler launcher (ccache): the result, the warnings, is kept, so a source
# whose files have not changed since it was last checked, in any clone, costs a cache look-up.
# ccache in its depend mode: it learns a source's files from the depfile, without running the
# preprocessor first.
#
# What it costs (8 cores, user and system time, nothing in the cache): the 653 sources of
# tools/test.sh's build-test, 22 processor minutes without the precompiled headers, 6.7 with
# them; most sources read the Qt headers, some 140,000 lines, about 2 s a source without them.
# With them kept, only the 416 sources that follow another in a unity batch are checked.
# tools/test.sh therefore keeps them for build-test and builds its release build without them,
# which costs that build some 8 minutes more (15 instead of 7) and compiles each unity batch
# without them as a packager does. build-win's 169 sources, mostly without Qt, go without them.
# Each check writes a stamp and a depfile: a second run in the same folder checks again only the
# sources whose files changed, or whose compile line did.

cmake_minimum_required(VERSION 3.25)
if(NOT BUILD OR NOT EXISTS "${BUILD}/compile_commands.json")
  message(FATAL_ERROR "StandaloneSources.cmake: -DBUILD=<a configured and built build folder>")
endif()
get_filename_component(build "${BUILD}" ABSOLUTE)

file(STRINGS "${build}/CMakeCache.txt" home REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
string(REGEX REPLACE "^[^=]*=" "" source_dir "${home}")
set(launcher "")
if(EXISTS "${build}/stylora_compiler_launcher.txt")
  file(READ "${build}/stylora_compiler_launcher.txt" launcher)
  list(JOIN launcher " " launcher)
endif()

# Ninja's escapes: $ in a command; $, space and colon in a path.
function(_ninja_path variable path)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE " " "$ " path "${path}")
  string(REPLACE ":" "$:" path "${path}")
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()

# Run in the build folder, where the compile lines run and name the files in their depfiles;
# Ninja's own records in standalone/, beside the file.
string(CONCAT ninja "# Written by cmake/StandaloneSources.cmake from ${build}/compile_commands.json\n"
  "builddir = standalone\n"
  "rule check\n"
  "  command = CCACHE_DEPEND=true ${launcher} $compile -fsyntax-only -MD -MT $out -MF $out.d $source && touch $out\n"
  "  depfile = $out.d\n"
  "  deps = gcc\n"
  "  description = $source\n")

file(READ "${build}/compile_commands.json" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(index RANGE ${last})
  string(JSON file GET "${json}" ${index} file)
  string(JSON command GET "${json}" ${index} command)
  string(JSON directory GET "${json}" ${index} directory)
  if(NOT directory STREQUAL build)
    message(FATAL_ERROR "StandaloneSources.cmake: a compile line run in ${directory}, not in the build folder: a Ninja build is needed")
  endif()
  # C and C++ sources (not the resource scripts), less the precompiled headers' owners.
  if(NOT file MATCHES "\\.(c|cc|cpp|cxx)$" OR file MATCHES "/cmake_pch\\.hxx\\.cxx$"
     OR file STREQUAL "${source_dir}/cmake/pch/Owner.cpp")
    continue()
  endif()
  # The compile line less its output, its source and the shared precompiled header.
  if(NOT command MATCHES " -o ([^ ]+) -c ([^ ]+)$")
    message(FATAL_ERROR "StandaloneSources.cmake: a compile line not of the form \"... -o <object> -c <source>\": ${command}")
  endif()
  set(object "${CMAKE_MATCH_1}")
  string(REGEX REPLACE " -o [^ ]+ -c [^ ]+$" "" command "${command}")
  if(NOT KEEP_PCH)
    string(REGEX REPLACE " -include-pch [^ ]+" "" command "${command}")
    string(REPLACE " -Winvalid-pch" "" command "${command}")
    if(command MATCHES "pch")
      message(FATAL_ERROR "StandaloneSources.cmake: a precompiled header left in a compile line: ${command}")
    endif()
  endif()
  string(REPLACE "$" "$$" command "${command}")

  # A unity batch: the sources it includes. With the precompiled headers kept, a source the
  # build compiled on its own, and the first of a batch (nothing comes before it), were compiled
  # by the build exactly as here: only the batch's later sources are left to check.
  if(file MATCHES "/Unity/unity_[^/]*$")
    file(STRINGS "${file}" includes REGEX "^#include \"")
    set(sources "")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" included "${include}")
      list(APPEND sources "${included}")
    endforeach()
    if(KEEP_PCH AND sources)
      list(REMOVE_AT sources 0)
    endif()
  elseif(KEEP_PCH)
    continue()
  else()
    set(sources "${file}")
  endif()
  # A stamp for each source and target, whatever batch the source is in: the target's object folder
  # and the source's path in the project.
  string(REGEX REPLACE "\\.dir/.*$" ".dir" target_dir "${object}")
  foreach(source IN LISTS sources)
    # Only the project's sources and those its build generates.
    string(FIND "${source}" "${source_dir}/" in_source)
    string(FIND "${source}" "${build}/" in_build)
    if(NOT in_source EQUAL 0 AND NOT in_build EQUAL 0)
      continue()
    endif()
    file(RELATIVE_PATH relative "${source_dir}" "${source}")
    string(REPLACE "../" "__/" relative "${relative}")
    _ninja_path(stamp "standalone/${target_dir}/${relative}.ok")
    _ninja_path(input "${source}")
    string(REPLACE "$" "$$" source "${source}")
    string(APPEND ninja "build ${stamp}: check ${input}\n"
      "  compile = ${command}\n  source = ${source}\n")
    math(EXPR checked "${checked} + 1")
  endforeach()
endforeach()

file(WRITE "${build}/standalone/build.ninja" "${ninja}")
message(STATUS "${checked} sources of ${build} to compile on their own")
