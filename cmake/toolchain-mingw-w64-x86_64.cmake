# Cross build for 64-bit Windows (cmake/MingwW64Clang.cmake):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake
#         -DSTYLORA_WITH_QT=OFF
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(STYLORA_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwW64Clang.cmake)
