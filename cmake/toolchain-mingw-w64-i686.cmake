# Cross build for 32-bit Windows (cmake/MingwW64Clang.cmake), for the tests that must run in a
# 32-bit process on 64-bit Windows (tools/test-windows.sh's build-win32, under Wine's WOW64):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-i686.cmake
#         -DSTYLORA_WITH_QT=OFF
# mingw-w64's GCC for this target throws with DWARF unwind tables, as clang does by default.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(STYLORA_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64Clang.cmake)
