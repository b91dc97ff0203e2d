# Fails when the editions' layering is broken:
# - nothing outside editions and programs includes an edition, apart from the shell's tests, which
#   run the main frame with the newest edition;
# - editions/common includes no edition;
# - an edition includes editions/common and below, and of another edition only the records header
#   of the edition it derives from (its qv_edition()'s DERIVES_FROM, given as EDITION_BASES):
#   constant data, so no edition's library links another's. The editions' tests may read every
#   edition (take-over).
# Covers: editions shell programs
# cmake -DSOURCE_DIR=<repository> "-DEDITION_BASES=<edition>:<base>;..." -P CheckEditionLayers.cmake

cmake_policy(SET CMP0057 NEW)

foreach(pair IN LISTS EDITION_BASES)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 edition)
  list(GET pair 1 base)
  set(base_of_${edition} ${base})
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER files EXCLUDE REGEX "^(build|\\.)")

set(faults "")
foreach(name IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${name}" includes REGEX "^#include \"editions/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"editions/([^/\"]+)/(.*)\".*" "\\1;\\2" target "${line}")
    list(GET target 0 edition)
    list(GET target 1 header)
    set(allowed FALSE)
    if(name MATCHES "^programs/")
      set(allowed TRUE)
    elseif(name MATCHES "^shell/tests/")
      set(allowed TRUE)
    elseif(name MATCHES "^editions/([^/]+)/")
      set(own "${CMAKE_MATCH_1}")
      if(edition STREQUAL "common" OR edition STREQUAL own)
        set(allowed TRUE)
      elseif(own STREQUAL "common")
        set(allowed FALSE)
      elseif(name MATCHES "^editions/[^/]+/tests/")
        set(allowed TRUE)
      elseif(edition STREQUAL "${base_of_${own}}" AND header STREQUAL "PositionRecords.h")
        set(allowed TRUE)
      endif()
    endif()
    if(NOT allowed)
      list(APPEND faults "${name}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Edition layers broken:\n${text}")
endif()
