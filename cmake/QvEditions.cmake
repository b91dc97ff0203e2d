# The editions and their programs. QV_EDITIONS (the top-level CMakeLists.txt) names the
# editions, newest first; an edition e<year> is the folder editions/e<year>, whose qv_edition()
# call builds its library qv_edition<year>, its test program, its texts, its demo files and the
# form archives of its tests, and names its program, which programs/ builds from the list.

# qv_edition_library(<variable> <edition>)
# The library of an edition: qv_edition2018 for e2018.
function(qv_edition_library variable edition)
  string(REGEX REPLACE "^e" "qv_edition" library ${edition})
  set(${variable} ${library} PARENT_SCOPE)
endfunction()

# qv_cross_edition_tests(<target>)
# A test program that runs several editions: QV_EDITIONS reaches it as QV_EDITIONS_OF_THE_BUILD
# ("e2018 e2014 ..."), against which it checks its tables of editions
# (editions/common/tests/EditionsOfTheBuild.h), so that a new edition has no row missing unnoticed.
function(qv_cross_edition_tests target)
  list(JOIN QV_EDITIONS " " editions)
  target_compile_definitions(${target} PRIVATE QV_EDITIONS_OF_THE_BUILD="${editions}")
endfunction()

# qv_edition_targets(<libraries> <programs> <demo files> [EXCEPT <edition>])
# The libraries, programs and demo-file targets of the editions of QV_EDITIONS (but EXCEPT),
# for the tests that run several editions.
function(qv_edition_targets libraries programs demo)
  cmake_parse_arguments(ARG "" "EXCEPT" "" ${ARGN})
  set(all_libraries)
  set(all_programs)
  set(all_demo)
  foreach(edition IN LISTS QV_EDITIONS)
    if(edition STREQUAL "${ARG_EXCEPT}")
      continue()
    endif()
    qv_edition_library(library ${edition})
    get_property(program GLOBAL PROPERTY QV_EDITION_${edition}_PROGRAM)
    list(APPEND all_libraries ${library})
    list(APPEND all_programs ${program})
    list(APPEND all_demo ${library}_demo_files)
  endforeach()
  set(${libraries} ${all_libraries} PARENT_SCOPE)
  set(${programs} ${all_programs} PARENT_SCOPE)
  set(${demo} ${all_demo} PARENT_SCOPE)
endfunction()

# qv_program_test_entries(<entries> <patterns>)
# The CTest entries of the editions' programs in qv_programs_tests (programs/tests), from
# QV_EDITIONS and the program each edition names, in whatever order the list holds them: in
# <entries> triples <name> <where> <filter>, where "offscreen" or "x" (the private X server,
# qv_x_test), and in <patterns> the filter patterns of all of them (":*/tarvo3:*/e2014..."),
# which the entry of the other tests leaves out. Every program gets qv_programs_<program>
# (its end-to-end run, its edition's demo files and worked example), _forms (its form walk)
# and _forms_xcb, and _xcb (its end-to-end run on the X server) but the program of
# QV_HOST_TESTS_EDITION, whose end-to-end runs are the host's own (qv_host_tests).
function(qv_program_test_entries entries patterns)
  set(all "")
  set(all_patterns "")
  foreach(edition IN LISTS QV_EDITIONS)
    get_property(program GLOBAL PROPERTY QV_EDITION_${edition}_PROGRAM)
    set(forms --gtest_filter=*FormWalkerTest.*/${program}:-*EveryMenuOfTheBar*)
    list(APPEND all qv_programs_${program} offscreen --gtest_filter=*/${program}:*/${edition}:-*FormWalkerTest.*
                    qv_programs_${program}_forms offscreen ${forms}
                    qv_programs_${program}_forms_xcb x ${forms})
    if(NOT edition STREQUAL QV_HOST_TESTS_EDITION)
      list(APPEND all qv_programs_${program}_xcb x --gtest_filter=*EditionProgramRunTest.*/${program})
    endif()
    string(APPEND all_patterns ":*/${program}:*/${edition}")
  endforeach()
  set(${entries} ${all} PARENT_SCOPE)
  set(${patterns} ${all_patterns} PARENT_SCOPE)
endfunction()

# qv_convert_demo_file(<file> <code page> <share folder>)
# Converts QV_DEMO_SOURCES/<file> (UTF-8) with textconv to the code page, with CR LF, into
# QV_DEMO_SHARE/<share folder>, as installed, and adds it to QV_DEMO_OUTPUTS.
function(qv_convert_demo_file file page folder)
  set(output ${QV_DEMO_SHARE}/${folder}/${file})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_DEMO_SHARE}/${folder}
    COMMAND textconv --to ${page} ${QV_DEMO_SOURCES}/${file} ${output}
    DEPENDS textconv ${QV_DEMO_SOURCES}/${file}
    COMMENT "Converting the demo file ${file} to code page ${page}"
    VERBATIM)
  install(FILES ${output} DESTINATION share/tarvo/demo/${folder})
  set(QV_DEMO_OUTPUTS ${QV_DEMO_OUTPUTS} ${output} PARENT_SCOPE)
endfunction()

# qv_edition_test_forms(<library> <archive> <define> <form files>...)
# The forms compiled into fixtures/<archive>.zae for the edition's tests, which find the
# archive by <define>.
function(qv_edition_test_forms library archive define)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/fixtures/${archive}.zae)
  qv_compile_forms(${library}_${archive}_forms OUTPUT ${output} SOURCES ${ARGN})
  if(TARGET ${library}_tests)
    add_dependencies(${library}_tests ${library}_${archive}_forms)
    target_compile_definitions(${library}_tests PRIVATE ${define}="${output}")
  endif()
endfunction()

# qv_edition(<edition> PROGRAM <program> DATE <dd.mm.yyyy> [FORMS <form folders>...]
#            [DERIVES_FROM <edition>] [DEPS <libraries>...] [TEST_DEPS <targets>...])
# In editions/<edition>: the edition's library qv_edition<year> and its test program, and
# from resources/editions/<edition>:
# - its texts as the library <library>_resources, whose RegisterEditionResources its
#   program (and its test program) calls;
# - its demo files (example data), named as the program looks for them, "QVHB" and the
#   month and two-digit year of DATE: <stem>.INI in code page 1252 in demo/install, where
#   the program's fallback finds it, template (.RTX) and fee tables (.TSF) in 850 in
#   demo/rechnung, which the demo office names as RECHPATH; all in the build tree's share
#   folder as installed (<library>_demo_files).
# The forms of resources/forms/<edition> are compiled for its tests as QV_EDITION<year>_FORMS.
# The tests run on the position dialogs' fixture archive of calc/, the program's own form
# archive (QV_PROGRAM_FORMS) and the office schema, and read the edition's identity as
# QV_EDITION_DATE and QV_EDITION_DEMO (the stem).
# PROGRAM names the edition's program (programs/<program>), DATE the ordinance's date, whose
# year is the edition's name, FORMS the folders of resources/forms whose forms replace the
# shared ones in its form archive, in order, and DERIVES_FROM the edition whose records
# header it may include (cmake/CheckEditionLayers.cmake).
function(qv_edition edition)
  cmake_parse_arguments(ARG "" "PROGRAM;DATE;DERIVES_FROM" "FORMS;DEPS;TEST_DEPS" ${ARGN})
  if(NOT edition IN_LIST QV_EDITIONS)
    message(FATAL_ERROR "The edition ${edition} is missing from QV_EDITIONS")
  endif()
  string(REGEX MATCH "^[0-9][0-9]\\.([0-9][0-9])\\.([0-9][0-9]([0-9][0-9]))$" date "${ARG_DATE}")
  if(NOT date OR NOT edition STREQUAL "e${CMAKE_MATCH_2}")
    message(FATAL_ERROR "qv_edition(${edition}): DATE is \"${ARG_DATE}\", not the ordinance's date dd.mm.yyyy of the edition's year")
  endif()
  set(demo QVHB${CMAKE_MATCH_1}${CMAKE_MATCH_3})
  qv_edition_library(library ${edition})
  set_property(GLOBAL PROPERTY QV_EDITION_${edition}_PROGRAM ${ARG_PROGRAM})
  set_property(GLOBAL PROPERTY QV_EDITION_${edition}_FORMS ${ARG_FORMS})
  if(ARG_DERIVES_FROM)
    set_property(GLOBAL APPEND PROPERTY QV_EDITION_BASES ${edition}:${ARG_DERIVES_FROM})
  endif()
  qv_library(${library} DEPS ${ARG_DEPS})
  qv_tests(${library} DEPS ${ARG_TEST_DEPS})

  set(resources ${PROJECT_SOURCE_DIR}/resources/editions/${edition})
  file(GLOB texts CONFIGURE_DEPENDS ${resources}/program/*.resources)
  qv_compile_resources(${library}_resources FUNCTION RegisterEditionResources SOURCES ${texts})

  set(QV_DEMO_SOURCES ${resources}/demo)
  set(QV_DEMO_SHARE ${PROJECT_BINARY_DIR}/share/tarvo/demo)
  set(QV_DEMO_OUTPUTS)
  qv_convert_demo_file(${demo}.INI 1252 install)
  qv_convert_demo_file(${demo}.RTX 850 rechnung)
  qv_convert_demo_file(${demo}.TSF 850 rechnung)
  add_custom_target(${library}_demo_files ALL DEPENDS ${QV_DEMO_OUTPUTS})

  file(GLOB forms CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/forms/${edition}/*.form)
  if(forms)
    string(TOUPPER ${library} define)
    qv_edition_test_forms(${library} ${edition} ${define}_FORMS ${forms})
  endif()

  if(TARGET ${library}_tests)
    add_dependencies(${library}_tests ${library}_demo_files qv_calc_rechpar_fixtures ${ARG_PROGRAM}_forms)
    target_link_libraries(${library}_tests PRIVATE ${library}_resources qv_mfc_test_support qv_win32_test_support)
    target_compile_definitions(${library}_tests PRIVATE
      QV_SHARE_FOLDER="${PROJECT_BINARY_DIR}/share/tarvo"
      QV_PROGRAM_FORMS="${PROJECT_BINARY_DIR}/share/tarvo/${ARG_PROGRAM}.zae"
      QV_CALC_RECHPAR_FIXTURE="${PROJECT_BINARY_DIR}/calc/fixtures/rechpar.zae"
      QV_EDITION_DATE="${ARG_DATE}"
      QV_EDITION_DEMO="${demo}"
      QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
  endif()
endfunction()

# qv_edition_program(<edition>)
# The program of an edition whose programs/<program> folder holds only its main.cpp: it
# links its own edition module and texts, its form archive holds the forms of the edition's
# FORMS folders in place of the shared forms of the same name, and its pictures are the
# shared ones with its own icon. (tarvo4 keeps its form archive and pictures in
# share/tarvo and share/tarvo/res, programs/tarvo4/CMakeLists.txt.)
function(qv_edition_program edition)
  qv_edition_library(library ${edition})
  get_property(program GLOBAL PROPERTY QV_EDITION_${edition}_PROGRAM)
  get_property(form_folders GLOBAL PROPERTY QV_EDITION_${edition}_FORMS)
  add_executable(${program} ${PROJECT_SOURCE_DIR}/programs/${program}/main.cpp)
  target_compile_options(${program} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${program} PRIVATE qv_shell ${library} ${library}_resources)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${program} RUNTIME DESTINATION bin)

  # The form archive: the forms of each folder of FORMS replace the forms of the same file
  # name before them (the 2008 edition builds on the 2011 edition's forms).
  set(forms ${PROJECT_SOURCE_DIR}/resources/forms)
  file(GLOB sources CONFIGURE_DEPENDS ${forms}/*.form)
  foreach(folder IN LISTS form_folders)
    file(GLOB replacing CONFIGURE_DEPENDS ${forms}/${folder}/*.form)
    foreach(form IN LISTS replacing)
      get_filename_component(name ${form} NAME)
      list(FILTER sources EXCLUDE REGEX "/${name}$")
    endforeach()
    list(APPEND sources ${replacing})
  endforeach()
  set(share ${PROJECT_BINARY_DIR}/share/tarvo)
  qv_compile_forms(${program}_forms OUTPUT ${share}/${program}.zae SOURCES ${sources} ${forms}/texts.txt)
  add_dependencies(${program} ${program}_forms)
  install(FILES ${share}/${program}.zae ${share}/${program}LOC.zal DESTINATION share/tarvo)

  # The pictures in share/tarvo/res-<program>: the shared ones, the 2018 edition's position
  # pictures (the editions number the same positions alike), then the edition's own (its
  # icon, the pictures of its own positions).
  set(pictures ${share}/res-${program})
  set(positions ${PROJECT_SOURCE_DIR}/resources/editions/e2018/program/bitmap)
  set(own ${PROJECT_SOURCE_DIR}/resources/editions/${edition}/program/res)
  add_custom_target(${program}_pictures ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/res ${pictures}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${positions} ${pictures}/bitmap
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${own} ${pictures}
    COMMENT "Copying the pictures of ${program}")
  add_dependencies(${program} ${program}_pictures)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/res/ DESTINATION share/tarvo/res-${program})
  install(DIRECTORY ${positions}/ DESTINATION share/tarvo/res-${program}/bitmap)
  install(DIRECTORY ${own}/ DESTINATION share/tarvo/res-${program})
endfunction()
