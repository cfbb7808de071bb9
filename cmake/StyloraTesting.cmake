# Test helpers.
#
#   stylora_add_gtest(NAME SOURCES ... LIBS ... [LABELS ...])
#     GoogleTest executable for Qt-free code; it builds and runs on the host and,
#     in the cross build, under Wine.
#   stylora_add_qtest(NAME SOURCES ... LIBS ... [LABELS ...])
#     Qt Test executable, run with the offscreen platform plugin.
#   stylora_add_memcheck_tests(NAME ...)
#     With STYLORA_MEMCHECK on: for each test NAME made by the two functions above, a test
#     NAME.memcheck that runs the same executable under valgrind's memcheck; any error
#     valgrind reports fails it.
#
# The label "threaded" marks tests that the ThreadSanitizer build runs; the label "memcheck"
# marks the valgrind runs (ctest -L memcheck runs them, ctest -LE memcheck everything else).
#
# Every test has a time-out of STYLORA_TEST_TIMEOUT seconds (STYLORA_MEMCHECK_TIMEOUT under
# valgrind). Qt Test's crash handler is left out (-nocrashhandler): a crash then ends the test
# at once instead of waiting in the handler, which can hang after a corrupted heap.

# The sanitizers slow a test down several times: their builds wait longer before calling it hung.
if(STYLORA_SANITIZE OR STYLORA_TSAN OR STYLORA_FUZZ)
  set(_stylora_default_timeout 180)
else()
  set(_stylora_default_timeout 60)
endif()
set(STYLORA_TEST_TIMEOUT ${_stylora_default_timeout} CACHE STRING "Time-out of one test in seconds")
set(STYLORA_MEMCHECK_TIMEOUT 300 CACHE STRING "Time-out of one test under valgrind in seconds")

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

if(STYLORA_TESTS AND STYLORA_MEMCHECK)
  if(STYLORA_SANITIZE OR STYLORA_TSAN)
    message(FATAL_ERROR "STYLORA_MEMCHECK needs a build without sanitizers")
  endif()
  find_program(STYLORA_VALGRIND valgrind REQUIRED)
  # valgrind 3.19 cannot read clang's DWARF 5 (its string-offset forms) and gives up on the
  # program; DWARF 4 it reads.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gdwarf-4)
  endif()
  set(STYLORA_VALGRIND_OPTIONS --tool=memcheck --error-exitcode=1 --gen-suppressions=all
      --suppressions=${PROJECT_SOURCE_DIR}/tests/valgrind.supp)
endif()

# The environment every test runs in: widgets without a display, and no core dump of a
# crashing Qt test.
set(_stylora_test_environment "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_CORE_DUMP=1")
# Every test runs apart from the desktop it was started from: one that needs an X server starts
# its own (tests/platform/XvfbDisplay), and none reaches the developer's display, whose pointer
# the platform layer's input injection would move and whose window manager and screens would
# answer in place of the tests' own.
set(STYLORA_TEST_WITHOUT_DESKTOP "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")

# Remembers how a test runs its executable, for stylora_add_memcheck_tests.
function(_stylora_remember_test name)
  set_property(GLOBAL PROPERTY STYLORA_TEST_ARGUMENTS_${name} "${ARGN}")
  set_property(GLOBAL PROPERTY STYLORA_TEST_KNOWN_${name} TRUE)
endfunction()

# A test program of one source is compiled outside the unity build (a batch gains it nothing);
# one of several sources compiles them in batches as the libraries do (StyloraBuildSpeed.cmake),
# so its helpers at file scope take names of their own there too: the Qt Test header and the
# test support headers are then read once a batch instead of once a file.
# A test program's own source is compiled without optimisation in every build, the release
# build included: it calls the libraries, which keep their build's optimisation, and its own
# code (one large source of test cases) compiles a fifth quicker at -O0 than at -O2.
# Its classes for moc go through stylora_test_moc (StyloraBuildSpeed.cmake), without AUTOMOC.
function(_stylora_test_program name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  set(sources ${ARGN})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${STYLORA_UNITY_BUILD})
  endif()
  target_compile_options(${name} PRIVATE -O0)
  stylora_no_fuzz_coverage(${name})
  target_link_libraries(${name} PRIVATE stylora_test_locations)
  stylora_test_moc(${name})
endfunction()

# A library of Qt test helpers that several test programs link, compiled as they are: its own code
# at -O0, without libFuzzer's coverage, with the Qt Test programs' precompiled header of the Qt
# modules (in clang builds), its classes for moc through stylora_test_moc (a header among its
# sources with such a class gets a moc_<Header>.cpp, compiled once here rather than in every
# program that includes the header).
function(stylora_qt_test_support_library name)
  get_target_property(sources ${name} SOURCES)
  _stylora_test_program(${name} ${sources})
  _stylora_use_pch(${name} qt)
endfunction()

# Precompiled headers, in clang builds: the test programs of a build share four. One of Qt and
# the standard library for the Qt Test programs (cmake/pch/QtHeaders.h, the libraries' header);
# two with Qt Test and the headers their sources read most besides, made with the definitions
# all their users have: one for the settings window's test programs, those that link
# app_test_support (cmake/pch/AppTestHeaders.h), one for the views' test programs, those that
# link ui_test_support (cmake/pch/UiTestHeaders.h); and one of GoogleTest for the others.
# Reading those headers is most of a test program's compiling; a test program compiles in about
# half the time with them (cmake/StyloraBuildSpeed.cmake). A test program may define macros
# beside the owner's (QT_TESTLIB_LIB, QT_TESTCASE_BUILDDIR); the headers come first in every
# source of a test program, before its own includes and definitions.
option(STYLORA_TEST_PCH "Test programs share precompiled headers (clang builds)" ON)

# Gives test program NAME the shared precompiled header of KIND (qt, appwindow, uiwindow or
# gtest), made by an owner program compiled as a test program is, the first time a test program
# asks for it.
function(_stylora_use_pch name kind)
  if(NOT STYLORA_TEST_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(owner stylora_pch_${kind})
  if(NOT TARGET ${owner})
    add_executable(${owner} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch/Owner.cpp)
    _stylora_test_program(${owner})
    if(kind STREQUAL "appwindow")
      # The window's test programs: their own definitions and include folders, through the
      # library they all link.
      stylora_pch_owner(${owner} ${kind} ${PROJECT_SOURCE_DIR}/cmake/pch/AppTestHeaders.h)
      target_link_libraries(${owner} PRIVATE stylora_qttest app_test_support)
    elseif(kind STREQUAL "uiwindow")
      # The views' test programs, alike.
      stylora_pch_owner(${owner} ${kind} ${PROJECT_SOURCE_DIR}/cmake/pch/UiTestHeaders.h)
      target_link_libraries(${owner} PRIVATE stylora_qttest ui_test_support)
    elseif(kind STREQUAL "qt")
      stylora_pch_owner(${owner} ${kind} ${PROJECT_SOURCE_DIR}/cmake/pch/QtHeaders.h)
      # Qt Core's definitions only, which every Qt test program has; the other modules' headers
      # are read through their include directories, without the QT_<module>_LIB definitions that
      # Qt Test's header looks at.
      stylora_pch_qt_modules(${owner})
    else()
      stylora_pch_owner(${owner} ${kind} ${PROJECT_SOURCE_DIR}/cmake/pch/GTestHeaders.h)
      target_link_libraries(${owner} PRIVATE GTest::gtest)
    endif()
  endif()
  stylora_use_pch(${name} ${kind})
endfunction()

# Qt Test for the test programs and their support libraries: Qt6::Test without the two paths
# it defines in every compile line of its users, QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR
# (the build and source folders of the test). Those paths differ from one clone to the next, so
# ccache could not reuse a test program's objects compiled in another clone; the definitions
# serve QFINDTESTDATA only, which no test uses (a test finds its fixtures through paths of its
# own). QTEST_MAIN still sets the test's source path, from a build folder that is the same in
# every clone.
function(stylora_add_qttest_library)
  if(TARGET stylora_qttest)
    return()
  endif()
  add_library(stylora_qttest INTERFACE)
  target_link_libraries(stylora_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
  target_include_directories(stylora_qttest SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(stylora_qttest INTERFACE QT_TESTLIB_LIB QT_TESTCASE_BUILDDIR=".")
endfunction()

function(stylora_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _stylora_test_program(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBS})
  _stylora_use_pch(${name} gtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "gtest;${ARG_LABELS}"
    TIMEOUT ${STYLORA_TEST_TIMEOUT} ENVIRONMENT_MODIFICATION "${STYLORA_TEST_WITHOUT_DESKTOP}")
  _stylora_remember_test(${name})
endfunction()

function(stylora_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _stylora_test_program(${name} ${ARG_SOURCES})
  if(STYLORA_TSAN)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/QtTsanSuppressions.cpp)
  endif()
  target_link_libraries(${name} PRIVATE stylora_qttest ${ARG_LIBS})
  if("app_test_support" IN_LIST ARG_LIBS)
    _stylora_use_pch(${name} appwindow)
  elseif("ui_test_support" IN_LIST ARG_LIBS)
    _stylora_use_pch(${name} uiwindow)
  else()
    _stylora_use_pch(${name} qt)
  endif()
  add_test(NAME ${name} COMMAND ${name} -nocrashhandler)
  set_tests_properties(${name} PROPERTIES LABELS "qtest;${ARG_LABELS}"
    TIMEOUT ${STYLORA_TEST_TIMEOUT} ENVIRONMENT "${_stylora_test_environment}"
    ENVIRONMENT_MODIFICATION "${STYLORA_TEST_WITHOUT_DESKTOP}")
  _stylora_remember_test(${name} -nocrashhandler)
endfunction()

function(stylora_add_memcheck_tests)
  if(NOT STYLORA_MEMCHECK)
    return()
  endif()
  foreach(name IN LISTS ARGN)
    get_property(known GLOBAL PROPERTY STYLORA_TEST_KNOWN_${name})
    if(NOT known)
      message(FATAL_ERROR "stylora_add_memcheck_tests: there is no test named ${name}")
    endif()
    get_property(arguments GLOBAL PROPERTY STYLORA_TEST_ARGUMENTS_${name})
    add_test(NAME ${name}.memcheck
      COMMAND ${STYLORA_VALGRIND} ${STYLORA_VALGRIND_OPTIONS} $<TARGET_FILE:${name}> ${arguments}
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>)
    # PCRE2's just-in-time code (QRegularExpression) reads memory in ways memcheck cannot
    # follow; the interpreter gives the same results.
    set_tests_properties(${name}.memcheck PROPERTIES LABELS memcheck
      TIMEOUT ${STYLORA_MEMCHECK_TIMEOUT}
      ENVIRONMENT "${_stylora_test_environment};QT_ENABLE_REGEXP_JIT=0"
      ENVIRONMENT_MODIFICATION "${STYLORA_TEST_WITHOUT_DESKTOP}")
  endforeach()
endfunction()
