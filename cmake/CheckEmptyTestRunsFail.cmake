# No CTest entry passes without running a test: a test program whose filter or shard selects
# no test fails (cmake/TestMain.cpp), and passes where it runs one; and every test program of
# the tree has that main, none GoogleTest's own (no CMake file links GTest::gtest_main).
# cmake -DPROGRAM=<a test program> -DSOURCE_DIR=<repository> -P CheckEmptyTestRunsFail.cmake

cmake_policy(VERSION 3.25)

set(faults "")

# The program's first test, "Suite.Name".
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
string(REGEX MATCH "^([^ \n]+)[^\n]*\n  ([^ \n]+)" first "${listing}")
set(test "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
if(NOT listed EQUAL 0 OR NOT first)
  message(FATAL_ERROR "${PROGRAM} lists no test:\n${listing}")
endif()

# Each run: what it is, whether it must pass, its environment and its arguments.
set(runs
  "a filter that names no test|fails||--gtest_filter=NoSuite.NoTest"
  "the empty shard of one test|fails|GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=1|--gtest_filter=${test}"
  "the shard that holds the test|passes|GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=0|--gtest_filter=${test}"
  "one test|passes||--gtest_filter=${test}")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 what)
  list(GET run 1 verdict)
  list(GET run 2 environment)
  list(GET run 3 filter)
  separate_arguments(environment)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM} ${filter}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(verdict STREQUAL "fails" AND result EQUAL 0)
    list(APPEND faults "${what} passed:\n${output}")
  elseif(verdict STREQUAL "fails" AND NOT output MATCHES "No test was selected")
    list(APPEND faults "${what} failed without saying that no test was selected:\n${output}")
  elseif(verdict STREQUAL "passes" AND NOT result EQUAL 0)
    list(APPEND faults "${what} failed:\n${output}")
  endif()
endforeach()

# The tree's CMake files, outside build trees and hidden folders.
file(GLOB tops RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(files "")
foreach(top IN LISTS tops)
  if(top STREQUAL "CMakeLists.txt")
    list(APPEND files "${top}")
  elseif(IS_DIRECTORY "${SOURCE_DIR}/${top}" AND NOT top MATCHES "^(build|\\.)")
    file(GLOB_RECURSE below RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/CMakeLists.txt" "${SOURCE_DIR}/${top}/*.cmake")
    list(APPEND files ${below})
  endif()
endforeach()
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" links REGEX "^[^#\"]*GTest::gtest_main")
  if(links)
    list(APPEND faults "${file} links GTest::gtest_main, whose runs of no test pass: link qv_test_main")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
