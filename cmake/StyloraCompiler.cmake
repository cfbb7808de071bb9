# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 warns falsely about an overlapping memcpy inside libstdc++ wherever a string literal
  # is joined to a temporary string at -O2 ("x" + std::to_string(n)): GCC bug 105651, fixed in 13.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()

if(STYLORA_SANITIZE AND STYLORA_TSAN)
  message(FATAL_ERROR "STYLORA_SANITIZE and STYLORA_TSAN cannot be combined")
endif()
if(STYLORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "STYLORA_FUZZ needs clang: CC=clang CXX=clang++ cmake ... (tools/fuzz.sh does it)")
  endif()
  if(STYLORA_TSAN OR STYLORA_MEMCHECK)
    message(FATAL_ERROR "STYLORA_FUZZ brings ASan and UBSan: it cannot be combined with TSan or valgrind")
  endif()
  # Every library is instrumented for libFuzzer's coverage and checked by ASan and UBSan; only
  # the fuzz targets link libFuzzer's main (fuzz/CMakeLists.txt).
  if(STYLORA_SANITIZE)
    # The test build with the fuzz targets beside the tests (tools/test.sh): one build serves
    # both. Programs without libFuzzer's main find the coverage hooks' empty defaults in the
    # sanitizer runtime. -O1 as in a fuzz build of its own: the fuzz targets' regression passes
    # and the sanitizer tests run several times faster than at -O0, for a little more compiling
    # of the libraries (the test programs' own sources stay at -O0: StyloraTesting.cmake).
    add_compile_options(-O1 -fsanitize=fuzzer-no-link)
  else()
    # A fuzz build of its own (tools/fuzz.sh): -O1 whatever the build type, quick to build and
    # several times faster to run than -O0.
    add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
# In the test build that serves the fuzz targets too, code no fuzz target runs goes without
# libFuzzer's coverage hooks (a quarter of a test program's compiling), and the window's code
# (the views, the window, the setup guide's and the companion's windows) without optimisation as
# well: half the compiling of those libraries, while their tests spend their time in Qt's own
# drawing and styling, which no build here instruments.
function(stylora_no_fuzz_coverage target)
  if(STYLORA_FUZZ AND STYLORA_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()
function(stylora_window_code_options target)
  if(STYLORA_FUZZ AND STYLORA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()
# One of the window's libraries: its compile options, and the precompiled header of the libraries
# compiled with them (StyloraBuildSpeed.cmake).
function(stylora_window_code target)
  stylora_window_code_options(${target})
  stylora_library_pch(${target} WINDOW)
endfunction()

if(STYLORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(STYLORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang compiles the instrumented code (a third of GCC's processor time for a test program,
    # with the shared precompiled headers), and the programs run on GCC's ThreadSanitizer
    # runtime, whose entry points the instrumentation calls are the same: clang 14's own runtime
    # stops on an internal check ("thr->slot") when QProcess starts a program (a clone with
    # vfork semantics) and reports libX11's mutexes as unlocked by the wrong thread. GCC's
    # runtime reads line tables of DWARF 4 only (DWARF 5 reports show no file and line). The
    # runtime comes first on the link line: it must be loaded before the C library. A program
    # built without instrumentation (target property STYLORA_NO_SANITIZER) goes without it.
    execute_process(COMMAND gcc -print-file-name=libtsan.so OUTPUT_VARIABLE _stylora_gcc_tsan
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _stylora_gcc_tsan_result)
    if(NOT _stylora_gcc_tsan_result EQUAL 0 OR NOT IS_ABSOLUTE "${_stylora_gcc_tsan}"
       OR NOT EXISTS "${_stylora_gcc_tsan}")
      message(FATAL_ERROR "STYLORA_TSAN with clang needs GCC's ThreadSanitizer runtime (libtsan.so, package libgcc-12-dev)")
    endif()
    add_compile_options(-gdwarf-4)
    add_link_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:STYLORA_NO_SANITIZER>>>:${_stylora_gcc_tsan}>)
  else()
    add_link_options(-fsanitize=thread)
  endif()
endif()

# A test run makes five builds, and each of their programs links the window's libraries with
# full debug information: written compressed, they take less than half the disk. lld, where it
# is installed, links them several times faster than the default linker. gdb, valgrind and the
# sanitizers' symbolizers read compressed debug information as it is.
if(NOT WIN32)
  include(CheckCXXCompilerFlag)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld STYLORA_LINKER_LLD)
  if(STYLORA_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
  # lld links on as many threads as the machine has; a build that links many programs at once
  # (tools/test.sh) spends a quarter less processor time on its links with one thread each.
  set(STYLORA_LINK_THREADS "" CACHE STRING "Threads of one link (lld; empty: lld's own choice)")
  if(STYLORA_LINKER_LLD AND STYLORA_LINK_THREADS)
    add_link_options(-Wl,--threads=${STYLORA_LINK_THREADS})
  endif()
  check_cxx_compiler_flag(-gz=zlib STYLORA_COMPILER_GZ)
  check_linker_flag(CXX -gz=zlib STYLORA_LINKER_GZ)
  # Compressing a program's debug information is a fifth to a third of the processor time of
  # linking a large static program: a build that links a hundred of them once and throws them
  # away (tools/test.sh's release build) writes its programs' uncompressed, about twice the disk,
  # from the same compressed objects.
  option(STYLORA_COMPRESS_LINKED_DEBUG "Programs and shared libraries written with compressed debug information" ON)
  if(STYLORA_COMPILER_GZ AND STYLORA_LINKER_GZ)
    add_compile_options(-gz=zlib)
    if(STYLORA_COMPRESS_LINKED_DEBUG)
      add_link_options(-gz=zlib)
    endif()
  endif()
endif()

# The project's libraries are static: the programs carry what they use. Test builds may make them
# shared, where some hundred test programs would otherwise each hold a copy of the window's
# libraries. All of them or none: a static library linked into two shared ones would give its
# globals twice.
if(STYLORA_SHARED_LIBRARIES)
  if(WIN32)
    message(FATAL_ERROR "STYLORA_SHARED_LIBRARIES is for host builds")
  endif()
  set(STYLORA_LIBRARY_KIND SHARED)
else()
  set(STYLORA_LIBRARY_KIND STATIC)
endif()

# Sources and headers are included from the top of the tree: "platform/Registry.h".
include_directories(${PROJECT_SOURCE_DIR})

# A Qt program's needed libraries begin with Qt's and the C and C++ runtimes. The dynamic loader
# looks every symbol that the program and its libraries import up in the loaded libraries in the
# order of the program's needed list, and relocating a widget program is mostly lookups of Qt's
# and the runtimes' symbols (its widget classes' virtual tables alone name thousands of Qt's
# functions): found in the first libraries looked in, the start of the settings window spends a
# sixth less in the loader (bench/README.md). Libraries named before the program's objects come
# first in its needed list. For the optimised host builds only: the sanitizers' runtimes keep
# their own place, and Windows has no such list.
function(stylora_qt_libraries_first target)
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR STYLORA_SANITIZE OR STYLORA_TSAN OR STYLORA_FUZZ)
    return()
  endif()
  set(first)
  foreach(qt IN LISTS ARGN)
    list(APPEND first "$<TARGET_LINKER_FILE:${qt}>")
  endforeach()
  target_link_options(${target} PRIVATE ${first} -lstdc++ -lm -lc)
endfunction()
