# One static library per folder, built from every source file in it, and one
# GoogleTest program per folder built from <folder>/tests.

set(QV_WARNINGS -Wall -Wextra -Werror)
# g++ 12 reports out-of-bounds copies inside its own inlined std::string concatenation
# when optimising (a known false report of that release); it is not an error there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QV_WARNINGS -Wno-error=array-bounds -Wno-error=stringop-overflow)
endif()

# The test programs that share the private PostgreSQL server of a ctest run, and the
# file in which its start test publishes it (platform/db/tests/PgCluster.h).
set(QV_PG_CLUSTER_PROGRAMS qv_db_tests qv_data_tests qv_engine_tests qv_host_tests)
set(QV_PG_CLUSTER_FILE ${PROJECT_BINARY_DIR}/pg-test-cluster)

# How long a test program's entry may run before it counts as hung: on a quiet machine no
# entry needs a fifth of it (docs/performance.md), so a loaded one still passes.
set(QV_TEST_TIMEOUT 600)

include(${CMAKE_CURRENT_LIST_DIR}/TestXServer.cmake)

# The main of every test program: GoogleTest's, but a run that selects no test fails, so no
# CTest entry passes whose filter or shard names none (the installed GoogleTest, 1.12, has no
# flag for that). cmake/CheckEmptyTestRunsFail.cmake proves it.
add_library(qv_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/TestMain.cpp)
target_compile_options(qv_test_main PRIVATE ${QV_WARNINGS})
target_link_libraries(qv_test_main PUBLIC GTest::gtest)

# The standard headers nearly every source file includes.
set(QV_STD_HEADERS <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <mutex>
  <optional> <set> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

# qv_library(<name> [DEPS <targets>...] [PUBLIC_LIBS <libs>...])
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  # Most of every source file's parsing is the standard library: parse it once per library
  # (for a handful of files the precompiling costs more than it saves).
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count GREATER 4)
    target_precompile_headers(${name} PRIVATE ${QV_STD_HEADERS})
  endif()
endfunction()

# Test files share their headers and the test framework's templates: compiled in small
# batches, each is parsed and generated once per batch instead of once per file. Each file
# keeps its own names in a namespace of its own. A fixture in a file's anonymous namespace
# is then no longer in the main file, which g++ would report for every test derived from it.
function(qv_batch_test_files target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# qv_tests(<library> [DEPS <extra targets>...] [ENVIRONMENT <VAR=value>...] [SHARDS <n>])
# SHARDS: the program runs as n CTest entries, <library>_tests_<i>of<n>, each a shard of the
# test framework's own (every n-th test from the i-th), so that a program with long end-to-end
# suites spreads them over entries that run side by side and none runs long.
function(qv_tests library)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(name ${library}_tests)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PRIVATE ${library} ${ARG_DEPS} GTest::gtest GTest::gmock qv_test_main)
  # The test framework's headers are the heaviest part of every test file: parse them once,
  # where the files make more than two batches (below).
  list(LENGTH sources count)
  if(count GREATER 12)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  qv_batch_test_files(${name})
  # One CTest entry per test program (or per shard): under the sanitizers, starting a process
  # for every test case cost more than the tests themselves. The program names a failing case.
  set(environment QV_TEST=1 ${ARG_ENVIRONMENT})
  if(ARG_SHARDS)
    set(entries "")
    foreach(shard RANGE 1 ${ARG_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}_${shard}of${ARG_SHARDS} COMMAND ${name})
      set_tests_properties(${name}_${shard}of${ARG_SHARDS} PROPERTIES TIMEOUT ${QV_TEST_TIMEOUT} ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND entries ${name}_${shard}of${ARG_SHARDS})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${QV_TEST_TIMEOUT} ENVIRONMENT "${environment}")
    set(entries ${name})
  endif()
  if(name IN_LIST QV_PG_CLUSTER_PROGRAMS)
    set_tests_properties(${entries} PROPERTIES FIXTURES_REQUIRED PgCluster
      ENVIRONMENT_MODIFICATION QV_PG_CLUSTER=set:${QV_PG_CLUSTER_FILE})
    add_dependencies(${name} qv_pg_test_cluster)
  endif()
endfunction()


# qv_compile_forms(<target> OUTPUT <dir/name.zae> SOURCES <.form files and text sources>...)
# Compiles the sources with the form compiler into <name>.zae and <name>LOC.zal.
function(qv_compile_forms target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES" ${ARGN})
  get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
  get_filename_component(name ${ARG_OUTPUT} NAME_WE)
  set(library ${dir}/${name}LOC.zal)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT} ${library}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND formc -o ${ARG_OUTPUT} ${ARG_SOURCES}
    DEPENDS formc ${ARG_SOURCES}
    COMMENT "Compiling forms into ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT} ${library})
endfunction()

# qv_program_forms(<program> EDITION <edition folder name>)
# The program's form archive from the shared forms and that edition's forms, laid out in
# the build tree's share folder as installed.
function(qv_program_forms program)
  cmake_parse_arguments(ARG "" "EDITION" "" ${ARGN})
  set(forms ${PROJECT_SOURCE_DIR}/resources/forms)
  file(GLOB shared CONFIGURE_DEPENDS ${forms}/*.form)
  file(GLOB edition CONFIGURE_DEPENDS ${forms}/${ARG_EDITION}/*.form)
  set(texts ${forms}/texts.txt)
  if(EXISTS ${forms}/${ARG_EDITION}/texts.txt)
    list(APPEND texts ${forms}/${ARG_EDITION}/texts.txt)
  endif()
  set(share ${PROJECT_BINARY_DIR}/share/tarvo)
  qv_compile_forms(${program}_forms OUTPUT ${share}/${program}.zae SOURCES ${shared} ${edition} ${texts})
  add_dependencies(${program} ${program}_forms)
  install(FILES ${share}/${program}.zae ${share}/${program}LOC.zal DESTINATION share/tarvo)
endfunction()

# qv_compile_resources(<library> FUNCTION <name> SOURCES <.resources files>...)
# The program's resources as data: resources/program/ for every program and
# resources/editions/<edition>/program/ for an edition, compiled by resc into a library
# whose one function registers them (shell/ProgramResources.h).
function(qv_compile_resources library)
  cmake_parse_arguments(ARG "" "FUNCTION" "SOURCES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${library}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND resc -o ${output} --function ${ARG_FUNCTION} --header shell/ProgramResources.h ${ARG_SOURCES}
    DEPENDS resc ${ARG_SOURCES}
    COMMENT "Compiling resources into ${output}"
    VERBATIM)
  add_library(${library} STATIC ${output})
  target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${library} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${library} PUBLIC qv_win32 qv_runtime)
endfunction()
