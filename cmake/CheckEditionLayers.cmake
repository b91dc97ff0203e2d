# Fails when the editions' layering is broken:
# - nothing outside editions and programs includes an edition, apart from the shell's tests, which
#   run the main frame with the newest edition;
# - editions/common includes no edition;
# - an edition includes editions/common and below, and of another edition only the records header
#   of the edition it derives from (its qv_edition()'s DERIVES_FROM, given as EDITION_BASES):
#   constant data, so no edition's library links another's. The editions' tests may read every
#   edition (take-over);
# - an edition's library links no other edition's: the DEPS of its qv_edition() call and its
#   target_link_libraries() name no other edition's library, nor a variable the check cannot read
#   (TEST_DEPS, the test program's, may name every edition).
# An include counts whatever its spelling: "editions/e2018/...", <editions/e2018/...>, or a path
# relative to the including file ("../e2018/...", "PositionRecords.h").
# Covers: editions shell programs
# cmake -DSOURCE_DIR=<repository> "-DEDITION_BASES=<edition>:<base>;..." -P CheckEditionLayers.cmake

cmake_policy(SET CMP0057 NEW)

foreach(pair IN LISTS EDITION_BASES)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 edition)
  list(GET pair 1 base)
  set(base_of_${edition} ${base})
endforeach()

# The file an include names, relative to SOURCE_DIR: a quoted path is looked up beside the
# including file first (as the compiler does), then from the repository's root, where every
# include path points.
function(included_file variable name line)
  string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*" "\\1;\\2" include "${line}")
  list(GET include 0 quote)
  list(GET include 1 path)
  set(resolved "${path}")
  if(quote STREQUAL "\"")
    get_filename_component(folder "${name}" DIRECTORY)
    set(beside "${folder}/${path}")
    cmake_path(NORMAL_PATH beside)
    if(path MATCHES "^\\.\\.?/" OR EXISTS "${SOURCE_DIR}/${beside}")
      set(resolved "${beside}")
    endif()
  endif()
  cmake_path(NORMAL_PATH resolved)
  set(${variable} "${resolved}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER files EXCLUDE REGEX "^(build|\\.)")

set(faults "")
foreach(name IN LISTS files)
  # Outside editions, only a path that names the folder can reach an edition.
  if(name MATCHES "^editions/")
    file(STRINGS "${SOURCE_DIR}/${name}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  else()
    file(STRINGS "${SOURCE_DIR}/${name}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*editions/")
  endif()
  foreach(line IN LISTS includes)
    included_file(target "${name}" "${line}")
    if(NOT target MATCHES "^editions/([^/]+)/(.*)")
      continue()
    endif()
    set(edition "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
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

# The libraries an edition's library links: the DEPS of its qv_edition() call and the
# target_link_libraries() of the library or its texts.
file(GLOB edition_lists RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/editions/*/CMakeLists.txt")
foreach(name IN LISTS edition_lists)
  string(REGEX REPLACE "^editions/([^/]+)/.*" "\\1" own "${name}")
  string(REGEX REPLACE "^e" "qv_edition" own_library "${own}")
  file(READ "${SOURCE_DIR}/${name}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "(qv_edition|target_link_libraries)\\([^)]*\\)" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^([a-z_]+)\\(([^)]*)\\)$" "\\1" command "${call}")
    string(REGEX REPLACE "^([a-z_]+)\\(([^)]*)\\)$" "\\2" arguments "${call}")
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    set(linked "")
    if(command STREQUAL "qv_edition")
      set(section "")
      foreach(argument IN LISTS arguments)
        if(argument MATCHES "^(PROGRAM|DATE|DEMO|FORMS|DERIVES_FROM|DEPS|TEST_DEPS)$")
          set(section "${argument}")
        elseif(section STREQUAL "DEPS")
          list(APPEND linked "${argument}")
        endif()
      endforeach()
    else()
      list(POP_FRONT arguments target)
      if(target STREQUAL own_library OR target STREQUAL "${own_library}_resources")
        set(linked ${arguments})
      endif()
    endif()
    foreach(library IN LISTS linked)
      if(library MATCHES "\\$" OR (library MATCHES "^qv_edition[0-9]+" AND NOT library MATCHES "^${own_library}(_|$)"))
        list(APPEND faults "${name}: ${command}() links ${library}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Edition layers broken:\n${text}")
endif()
