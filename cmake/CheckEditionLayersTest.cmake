# The edition check on a planted tree: it fails, and names each include and link that breaks the
# editions' layering however it is spelt, and none of those that keep it.
# cmake -DWORK_DIR=<folder> -P CheckEditionLayersTest.cmake

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")

# Each planted file: its path, its text, and whether the check must name it.
set(broken "")
set(kept "")
function(plant path text verdict)
  file(WRITE "${tree}/${path}" "${text}\n")
  set(${verdict} ${${verdict}} "${path}: ${text}" PARENT_SCOPE)
endfunction()

plant(editions/e2018/Descriptor.h "#pragma once" kept)
plant(editions/e2018/PositionRecords.h "#pragma once" kept)
plant(editions/common/Shared.h "#pragma once" kept)
plant(editions/e2014/PositionRecords.h "#include \"../e2018/PositionRecords.h\"" kept)
plant(editions/e2014/Own.cpp "#include \"PositionRecords.h\"" kept)
plant(editions/e2014/Common.cpp "#include <editions/common/Shared.h>" kept)
plant(editions/e2014/tests/TakeOver.cpp "#include \"../../e2018/Descriptor.h\"" kept)
plant(programs/tarvo3/main.cpp "#include \"../../editions/e2014/Own.h\"" kept)
plant(editions/e2014/Descriptor.cpp "#include \"../e2018/Descriptor.h\"" broken)
plant(editions/e2014/Providers.cpp "#include <editions/e2018/Descriptor.h>" broken)
plant(editions/e2014/Spaced.cpp "  #  include \"editions/e2018/Descriptor.h\"" broken)
plant(editions/common/Records.cpp "#include \"../e2014/PositionRecords.h\"" broken)
plant(editions/e2011/Records.cpp "#include \"../e2018/PositionRecords.h\"" broken)
plant(shell/Frame.cpp "#include \"../editions/e2018/Descriptor.h\"" broken)
plant(engine/Run.cpp "#include <editions/e2018/Descriptor.h>" broken)

# Links: a qv_edition() over two lines whose DEPS name another edition, one whose TEST_DEPS do
# (allowed), and a library linked afterwards.
file(WRITE "${tree}/editions/e2014/CMakeLists.txt"
  "qv_edition(e2014 PROGRAM tarvo3 DATE 18.12.2014 DERIVES_FROM e2018\n"
  "  DEPS qv_editions qv_edition2018 TEST_DEPS qv_edition2011 \${others})\n")
file(WRITE "${tree}/editions/e2011/CMakeLists.txt"
  "qv_edition(e2011 PROGRAM tarvo2 DATE 25.05.2011 DEPS qv_editions \${libraries})\n"
  "target_link_libraries(qv_edition2011 PRIVATE qv_edition2008)\n"
  "target_link_libraries(qv_edition2011_tests PRIVATE qv_edition2018)\n")
file(WRITE "${tree}/editions/e2018/CMakeLists.txt" "qv_edition(e2018 PROGRAM tarvo4 DATE 18.12.2018 DEPS qv_editions)\n")
list(APPEND broken
  "editions/e2014/CMakeLists.txt: qv_edition() links qv_edition2018"
  "editions/e2011/CMakeLists.txt: qv_edition() links \${libraries}"
  "editions/e2011/CMakeLists.txt: target_link_libraries() links qv_edition2008")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DEDITION_BASES=e2014:e2018" -P ${CMAKE_CURRENT_LIST_DIR}/CheckEditionLayers.cmake
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)

# The error message reflows blanks, so lines are compared with each run of blanks as one.
function(one_blank variable text)
  string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
one_blank(said "${output}")
set(faults "")
if(result EQUAL 0)
  list(APPEND faults "the check passed the planted tree")
endif()
foreach(expected IN LISTS broken)
  one_blank(expected "${expected}")
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND faults "not named: ${expected}")
  endif()
endforeach()
foreach(allowed IN LISTS kept)
  one_blank(allowed "${allowed}")
  string(FIND "${said}" "${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND faults "named, though allowed: ${allowed}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}\nThe check said:\n${output}")
endif()
