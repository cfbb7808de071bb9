# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra)

if(STYLORA_SANITIZE AND STYLORA_TSAN)
  message(FATAL_ERROR "STYLORA_SANITIZE and STYLORA_TSAN cannot be combined")
endif()
if(STYLORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "STYLORA_FUZZ needs clang: CC=clang CXX=clang++ cmake ... (tools/fuzz.sh does it)")
  endif()
  if(STYLORA_SANITIZE OR STYLORA_TSAN OR STYLORA_MEMCHECK)
    message(FATAL_ERROR "STYLORA_FUZZ brings its own sanitizers: build it apart")
  endif()
  # Every library is instrumented for libFuzzer's coverage and checked by ASan and UBSan; only
  # the fuzz targets link libFuzzer's main (fuzz/CMakeLists.txt). -O1 whatever the build type:
  # quick to build, and several times faster to run than -O0.
  add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(STYLORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(STYLORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Sources and headers are included from the top of the tree: "platform/Registry.h".
include_directories(${PROJECT_SOURCE_DIR})
