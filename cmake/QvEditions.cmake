# The editions and their programs. Each folder of editions/ but common is one edition:
# qv_edition() builds its library, its test program, its texts, its demo files and the
# form archives of its tests. Each program of programs/ runs one edition.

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

# qv_edition(<library> FOLDER <name> DEMO <file stem> [DEPS <libraries>...]
#            [TEST_DEPS <targets>...])
# The edition's library and test program, and from resources/editions/<name>:
# - its texts as the library <library>_resources, whose RegisterEditionResources its
#   program (and its test program) calls;
# - its demo files (example data), <file stem>.INI in code page 1252 in demo/install, where
#   the program's fallback finds it, template (.RTX) and fee tables (.TSF) in 850 in
#   demo/rechnung, which the demo office names as RECHPATH; all in the build tree's share
#   folder as installed (<library>_demo_files).
# The forms of resources/forms/<name> are compiled for its tests as QV_EDITION<n>_FORMS.
# The tests run on the position dialogs' fixture archive of calc/ and the office schema.
function(qv_edition library)
  cmake_parse_arguments(ARG "" "FOLDER;DEMO" "DEPS;TEST_DEPS" ${ARGN})
  qv_library(${library} DEPS ${ARG_DEPS})
  qv_tests(${library} DEPS ${ARG_TEST_DEPS})

  set(resources ${PROJECT_SOURCE_DIR}/resources/editions/${ARG_FOLDER})
  file(GLOB texts CONFIGURE_DEPENDS ${resources}/program/*.resources)
  qv_compile_resources(${library}_resources FUNCTION RegisterEditionResources SOURCES ${texts})

  set(QV_DEMO_SOURCES ${resources}/demo)
  set(QV_DEMO_SHARE ${PROJECT_BINARY_DIR}/share/tarvo/demo)
  set(QV_DEMO_OUTPUTS)
  qv_convert_demo_file(${ARG_DEMO}.INI 1252 install)
  qv_convert_demo_file(${ARG_DEMO}.RTX 850 rechnung)
  qv_convert_demo_file(${ARG_DEMO}.TSF 850 rechnung)
  add_custom_target(${library}_demo_files ALL DEPENDS ${QV_DEMO_OUTPUTS})

  file(GLOB forms CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/forms/${ARG_FOLDER}/*.form)
  if(forms)
    string(TOUPPER ${library} define)
    qv_edition_test_forms(${library} ${ARG_FOLDER} ${define}_FORMS ${forms})
  endif()

  if(TARGET ${library}_tests)
    add_dependencies(${library}_tests ${library}_demo_files qv_calc_rechpar_fixtures)
    target_link_libraries(${library}_tests PRIVATE ${library}_resources qv_mfc_test_support qv_win32_test_support)
    target_compile_definitions(${library}_tests PRIVATE
      QV_SHARE_FOLDER="${PROJECT_BINARY_DIR}/share/tarvo"
      QV_CALC_RECHPAR_FIXTURE="${PROJECT_BINARY_DIR}/calc/fixtures/rechpar.zae"
      QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
  endif()
endfunction()

# qv_edition_program(<program> EDITION <edition folder name> FORMS <form folders>...
#                    LIBRARIES <edition libraries>...)
# An older edition's program, built as tarvo4 is: it links its own edition module and
# texts, its form archive holds the edition's forms in place of the shared forms of the
# same name, and its pictures are the shared ones with its own icon.
function(qv_edition_program program)
  cmake_parse_arguments(ARG "" "EDITION" "FORMS;LIBRARIES" ${ARGN})
  add_executable(${program} ${PROJECT_SOURCE_DIR}/programs/${program}/main.cpp)
  target_compile_options(${program} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${program} PRIVATE qv_shell ${ARG_LIBRARIES})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${program} RUNTIME DESTINATION bin)

  # The form archive: the forms of each edition folder of FORMS replace the forms of the same
  # file name before them (the first edition builds on the second's forms).
  set(forms ${PROJECT_SOURCE_DIR}/resources/forms)
  file(GLOB sources CONFIGURE_DEPENDS ${forms}/*.form)
  foreach(folder IN LISTS ARG_FORMS)
    file(GLOB edition CONFIGURE_DEPENDS ${forms}/${folder}/*.form)
    foreach(form IN LISTS edition)
      get_filename_component(name ${form} NAME)
      list(FILTER sources EXCLUDE REGEX "/${name}$")
    endforeach()
    list(APPEND sources ${edition})
  endforeach()
  set(share ${PROJECT_BINARY_DIR}/share/tarvo)
  qv_compile_forms(${program}_forms OUTPUT ${share}/${program}.zae SOURCES ${sources} ${forms}/texts.txt)
  add_dependencies(${program} ${program}_forms)
  install(FILES ${share}/${program}.zae ${share}/${program}LOC.zal DESTINATION share/tarvo)

  # The pictures in share/tarvo/res-<program>: the shared ones, the newest edition's
  # position pictures (the older editions number the same positions alike), then the
  # edition's own (its icon, the pictures of its own positions).
  set(pictures ${share}/res-${program})
  set(newest ${PROJECT_SOURCE_DIR}/resources/editions/e2018/program/bitmap)
  set(own ${PROJECT_SOURCE_DIR}/resources/editions/${ARG_EDITION}/program/res)
  add_custom_target(${program}_pictures ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/res ${pictures}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${newest} ${pictures}/bitmap
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${own} ${pictures}
    COMMENT "Copying the pictures of ${program}")
  add_dependencies(${program} ${program}_pictures)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/res/ DESTINATION share/tarvo/res-${program})
  install(DIRECTORY ${newest}/ DESTINATION share/tarvo/res-${program}/bitmap)
  install(DIRECTORY ${own}/ DESTINATION share/tarvo/res-${program})
endfunction()
