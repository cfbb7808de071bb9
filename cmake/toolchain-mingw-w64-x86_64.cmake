# Cross build for 64-bit Windows with mingw-w64 (posix thread model, so that
# std::thread and std::mutex work), tests run under Wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake
#         -DSTYLORA_WITH_QT=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(STYLORA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${STYLORA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STYLORA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${STYLORA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${STYLORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static run-time libraries: the executables need no mingw DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Target the Windows 10 API set.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DUNICODE -D_UNICODE")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DUNICODE -D_UNICODE")

# CTest starts the cross-built test executables through Wine. The Wine prefix
# and the persistent wineserver are set up by tools/test-windows.sh.
find_program(STYLORA_WINE NAMES wine)
if(STYLORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${STYLORA_WINE})
endif()
