# Fails when a folder above the platform and base, or one beside the stack, includes a folder its
# layer may not use (docs/architecture.md, "Layers"). The platform and base:
# CheckPlatformLayers.cmake; which edition may include which: CheckEditionLayers.cmake.
# Covers: data engine forms controls calc editions shell programs host tools bench fuzz
# cmake -DSOURCE_DIR=<repository> -P CheckFolderLayers.cmake

cmake_policy(SET CMP0057 NEW)

# What each folder may include, itself included: top-level folders and platform folders.
set(platform_of_base platform/runtime platform/system platform/win32 platform/comctl platform/mfc platform/grid)
set(allowed_data data base ${platform_of_base} platform/db)
set(allowed_engine engine ${allowed_data})
set(allowed_forms forms base ${platform_of_base} platform/kit)
set(allowed_controls controls forms ${allowed_engine} platform/kit)
set(allowed_calc calc ${allowed_controls})
set(allowed_editions editions ${allowed_calc})
set(allowed_shell shell ${allowed_calc} platform/display platform/hostlink)
set(allowed_programs programs editions ${allowed_shell})
set(allowed_host host platform/runtime platform/system platform/win32 platform/db platform/hostlink)
# Beside the stack: what they build, measure or read, never a program.
set(all_but_programs base data engine forms controls calc editions shell host tools bench fuzz
  ${platform_of_base} platform/kit platform/db platform/hostlink platform/display)
set(allowed_tools ${all_but_programs})
set(allowed_bench ${all_but_programs})
set(allowed_fuzz ${all_but_programs})
# A folder's tests may use more than its library: the editions' take-over tests run the shell's
# loader; the shell's tests run the main frame with an edition (CheckEditionLayers.cmake); these
# and the programs' tests drive a program with the host's test driver; the host's tests read
# base's texts.
set(tests_also_editions shell host)
set(tests_also_shell editions host)
set(tests_also_programs host)
set(tests_also_host base)

set(faults "")
foreach(folder data engine forms controls calc editions shell programs host tools bench fuzz)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(name IN LISTS files)
    set(allowed ${allowed_${folder}})
    if(name MATCHES "^${folder}/(.+/)?tests/")
      list(APPEND allowed ${tests_also_${folder}})
    endif()
    file(STRINGS "${SOURCE_DIR}/${name}" includes REGEX "^#include \"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" target "${line}")
      if(target STREQUAL "platform")
        string(REGEX REPLACE "^#include \"(platform/[^/\"]+)/.*" "\\1" target "${line}")
      endif()
      if(NOT target IN_LIST allowed)
        list(APPEND faults "${name}: ${line} (${folder} may not use ${target})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Folder layers broken:\n${text}")
endif()
