# Test helpers.
#
#   stylora_add_gtest(NAME SOURCES ... LIBS ... [LABELS ...])
#     GoogleTest executable for Qt-free code; it builds and runs on the host and,
#     in the cross build, under Wine.
#   stylora_add_qtest(NAME SOURCES ... LIBS ... [LABELS ...])
#     Qt Test executable, run with the offscreen platform plugin.
#
# The label "threaded" marks tests that the ThreadSanitizer build runs.

if(STYLORA_TESTS AND NOT TARGET GTest::gtest_main)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    # Debian's googletest package ships the sources; build them with the project.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # googletest 1.12 and later define these aliases themselves.
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  endif()
endif()

function(stylora_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "gtest;${ARG_LABELS}" TIMEOUT 300)
endfunction()

function(stylora_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(STYLORA_TSAN)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/QtTsanSuppressions.cpp)
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "qtest;${ARG_LABELS}" TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
