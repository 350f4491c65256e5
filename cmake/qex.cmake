# Adds every direct subfolder of DIR that has a CMakeLists.txt, in name order.
function(qex_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A console program of the program directory's functions/ folder.
function(qex_function_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QEX_FUNCTIONS})
  set_property(GLOBAL APPEND PROPERTY QEX_PROGRAMS ${name})
endfunction()

# A shared library of the functions/ folder (loaded by qex6 at run time).
function(qex_function_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QEX_FUNCTIONS} PREFIX "")
  set_property(GLOBAL APPEND PROPERTY QEX_PROGRAMS ${name})
endfunction()

# Every test ends within a few times its normal time, so that one that hangs (a dialog that
# nobody answers, a program that does not end) fails instead of stalling the whole run. The
# longest tests (every calculator drawn in a window) take about 15 s in the normal build; the
# sanitizer build runs each several times slower.
if(QEX_SANITIZE)
  set(QEX_TEST_TIMEOUT 300)
else()
  set(QEX_TEST_TIMEOUT 60)
endif()

# A GoogleTest binary registered with CTest. Usage:
#   qex_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Tests run in their own build folder; QEX_TEST_DATA points at the test's source folder.
function(qex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QEX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}" QEX_FUNCTIONS_DIR="${QEX_FUNCTIONS}"
    QEX_DIST_DIR="${QEX_DIST}")
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${QEX_TEST_TIMEOUT})
endfunction()

# A test binary with its own main() (e.g. Qt tests that set up QApplication).
function(qex_test_own_main name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QEX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}" QEX_FUNCTIONS_DIR="${QEX_FUNCTIONS}"
    QEX_DIST_DIR="${QEX_DIST}")
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${QEX_TEST_TIMEOUT})
endfunction()

# A libFuzzer target, built only with QEX_FUZZ (clang). CTest runs it for a short,
# bounded time on the corpus folder given (or an empty one).
#   qex_fuzz(name SOURCES f.cpp LIBS lib [CORPUS dir] [SECONDS n])
function(qex_fuzz name)
  if(NOT QEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 5)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${work})
  set(seed_args)
  if(F_CORPUS)
    list(APPEND seed_args ${F_CORPUS})
  endif()
  # The first input also pays for loading the whole resource file, which under the sanitizers
  # on a busy machine takes seconds: a hang still shows as a 60 s timeout.
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=60 ${work} ${seed_args}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# A Google Benchmark binary (not run by CTest).
function(qex_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QEX_FUNCTIONS_DIR="${QEX_FUNCTIONS}" QEX_DIST_DIR="${QEX_DIST}")
endfunction()
