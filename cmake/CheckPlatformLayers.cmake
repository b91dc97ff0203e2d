# Fails when a platform folder or base includes a folder above it, or when anything outside
# platform/win32 includes the kernel's internal headers.
# Covers: platform base
# cmake -DSOURCE_DIR=<repository> -P CheckPlatformLayers.cmake

cmake_policy(SET CMP0057 NEW)

# What each folder may include of the platform, itself included (docs/architecture.md).
set(allowed_runtime runtime)
set(allowed_system runtime system)
set(allowed_win32 runtime system win32)
set(allowed_comctl runtime system win32 comctl)
set(allowed_mfc runtime system win32 comctl mfc)
set(allowed_kit runtime system win32 comctl mfc kit)
set(allowed_grid runtime system win32 comctl mfc grid)
set(allowed_db runtime system win32 db)
set(allowed_hostlink runtime system win32 hostlink)
set(allowed_display runtime system win32 comctl hostlink display)
set(allowed_base runtime system win32 comctl mfc grid)
# A folder's tests may use more than its library: the display's demo shows the kit's controls.
set(tests_also_display kit mfc)

set(folders runtime system win32 comctl mfc kit grid db hostlink display)
set(roots "")
foreach(folder IN LISTS folders)
  list(APPEND roots "platform/${folder}")
endforeach()
list(APPEND roots base)

# Every platform folder must be known here, so a new one cannot slip past the check.
file(GLOB present RELATIVE "${SOURCE_DIR}/platform" "${SOURCE_DIR}/platform/*")
set(faults "")
foreach(folder IN LISTS present)
  if(IS_DIRECTORY "${SOURCE_DIR}/platform/${folder}" AND NOT folder IN_LIST folders)
    list(APPEND faults "platform/${folder}: a platform folder this check does not know")
  endif()
endforeach()

foreach(root IN LISTS roots)
  string(REGEX REPLACE "^platform/" "" folder "${root}")
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${root}/*.h" "${SOURCE_DIR}/${root}/*.cpp")
  foreach(name IN LISTS files)
    set(allowed ${allowed_${folder}})
    if(name MATCHES "^${root}/tests/")
      list(APPEND allowed ${tests_also_${folder}})
    endif()
    file(STRINGS "${SOURCE_DIR}/${name}" includes REGEX "^#include \"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" top "${line}")
      string(REGEX REPLACE "^#include \"platform/([^/\"]+)/.*" "\\1" target "${line}")
      string(REPLACE ";" ", " lower "${allowed_${folder}}")
      if(top STREQUAL "base" AND root STREQUAL "base")
        continue()
      elseif(NOT top STREQUAL "platform" OR NOT target IN_LIST allowed)
        list(APPEND faults "${name}: ${line} (${root} may use ${lower})")
      endif()
    endforeach()
  endforeach()
endforeach()

# The kernel's internal headers, anywhere in the tree outside platform/win32.
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER files EXCLUDE REGEX "^(build|\\.|platform/win32/)")
foreach(name IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${name}" includes REGEX "^#include \"platform/win32/internal/")
  foreach(line IN LISTS includes)
    list(APPEND faults "${name}: ${line} (internal to the kernel)")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Platform layers broken:\n${text}")
endif()
