# Cross build for Windows with clang and lld on mingw-w64's headers and libraries, included by
# the toolchain files of the two targets after they set STYLORA_MINGW_PREFIX and
# CMAKE_SYSTEM_PROCESSOR: toolchain-mingw-w64-x86_64.cmake (64-bit, tools/test-windows.sh's
# build-win) and toolchain-mingw-w64-i686.cmake (32-bit, run under Wine's WOW64).
# The C++ run time is GCC's mingw-w64 libstdc++ of the posix thread model (std::thread and
# std::mutex work), the C run time mingw-w64's. Compiles the Qt-free code in about half the
# processor time of the mingw-w64 GCC, and the GoogleTest programs share a precompiled header
# as in the host's clang builds; lld links a test program in a tenth of GNU ld's time.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${STYLORA_MINGW_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${STYLORA_MINGW_PREFIX})
set(CMAKE_RC_COMPILER ${STYLORA_MINGW_PREFIX}-windres)

# mingw-w64's headers and C libraries are the system root. The C++ library is GCC's (libstdc++
# and libgcc of Debian's mingw-w64 GCC of the posix thread model, whose folder clang does not
# find by itself, as it is named after the thread model: "12-posix"), and the code is compiled
# for the ABI that library was built with, as GCC for this target compiles: type_info compared
# out of line, thread_local variables through emulated TLS (__emutls).
set(CMAKE_SYSROOT /usr/${STYLORA_MINGW_PREFIX})
execute_process(COMMAND ${STYLORA_MINGW_PREFIX}-gcc-posix -print-libgcc-file-name
                OUTPUT_VARIABLE _stylora_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _stylora_libgcc_result)
if(NOT _stylora_libgcc_result EQUAL 0 OR NOT IS_ABSOLUTE "${_stylora_libgcc}")
  message(FATAL_ERROR "The clang cross build needs mingw-w64's GCC of the posix thread model "
                      "(${STYLORA_MINGW_PREFIX}-gcc-posix): run tools/deps.sh --windows")
endif()
get_filename_component(_stylora_gcc_libs "${_stylora_libgcc}" DIRECTORY)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${_stylora_gcc_libs}/include/c++
    ${_stylora_gcc_libs}/include/c++/${STYLORA_MINGW_PREFIX} ${_stylora_gcc_libs}/include/c++/backward)
set(CMAKE_C_FLAGS_INIT "-femulated-tls")
set(CMAKE_CXX_FLAGS_INIT "-femulated-tls -D__GXX_TYPEINFO_EQUALITY_INLINE=0 -D__GXX_MERGED_TYPEINFO_NAMES=0")
# Static run-time libraries: the executables need no mingw DLLs beside them. -pthread links
# winpthreads, which GCC's driver adds for its thread model.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -pthread -L${_stylora_gcc_libs} -static")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${STYLORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Target the Windows 10 API set.
string(APPEND CMAKE_C_FLAGS_INIT " -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DUNICODE -D_UNICODE")
string(APPEND CMAKE_CXX_FLAGS_INIT " -D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DUNICODE -D_UNICODE")

# CTest starts the cross-built test executables through Wine. The Wine prefix
# and the persistent wineserver are set up by tools/test-windows.sh.
find_program(STYLORA_WINE NAMES wine)
if(STYLORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${STYLORA_WINE})
endif()
