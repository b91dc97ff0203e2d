# Fails when a platform folder includes a folder above it, or when anything outside
# platform/win32 includes the kernel's internal headers.
# cmake -DSOURCE_DIR=<repository> -P CheckPlatformLayers.cmake

cmake_policy(SET CMP0057 NEW)

set(allowed_runtime runtime)
set(allowed_system runtime system)
set(allowed_win32 runtime system win32)
set(allowed_comctl runtime system win32 comctl)
set(allowed_mfc runtime system win32 comctl mfc)
set(allowed_grid runtime system win32 comctl mfc grid)

set(faults "")
foreach(folder runtime system win32 comctl mfc grid)
  file(GLOB_RECURSE files "${SOURCE_DIR}/platform/${folder}/*.h" "${SOURCE_DIR}/platform/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"platform/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"platform/([^/\"]+)/.*" "\\1" target "${line}")
      string(REGEX MATCH "platform/win32/internal/" internal "${line}")
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
      if(NOT target IN_LIST allowed_${folder})
        string(REPLACE ";" ", " lower "${allowed_${folder}}")
        list(APPEND faults "${name}: ${line} (platform/${folder} may use ${lower})")
      elseif(internal AND NOT folder STREQUAL "win32")
        list(APPEND faults "${name}: ${line} (internal to the kernel)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Platform layers broken:\n${text}")
endif()
