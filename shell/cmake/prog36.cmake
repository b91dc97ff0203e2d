# The older editions' programs tarvo3, tarvo2 and tarvo1, built as tarvo4 is: each links its
# own edition module and texts, its form archive holds the edition's forms in place of the
# shared forms of the same name, and its pictures are the shared ones with its own icon.

# qv_edition_program(<program> EDITION <edition folder name> FORMS <form folders>...
#                    LIBRARIES <edition libraries>...)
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
  set(newest ${PROJECT_SOURCE_DIR}/resources/editions/newest/program/bitmap)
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

# The third edition's texts and demo files (the second's and first's are built in their
# folders).
file(GLOB qv_edition3_resource_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/editions/third/program/*.resources)
qv_compile_resources(qv_edition3_resources FUNCTION RegisterEditionResources SOURCES ${qv_edition3_resource_sources})

set(QV_DEMO_SOURCES ${PROJECT_SOURCE_DIR}/resources/editions/third/demo)
set(QV_DEMO_SHARE ${PROJECT_BINARY_DIR}/share/tarvo/demo)
set(QV_DEMO_OUTPUTS)
qv_convert_demo_file(QVHB1214.INI 1252 install)
qv_convert_demo_file(QVHB1214.RTX 850 rechnung)
qv_convert_demo_file(QVHB1214.TSF 850 rechnung)
add_custom_target(qv_edition3_demo_files ALL DEPENDS ${QV_DEMO_OUTPUTS})

add_subdirectory(${PROJECT_SOURCE_DIR}/programs/tarvo3 ${PROJECT_BINARY_DIR}/programs/tarvo3)
add_subdirectory(${PROJECT_SOURCE_DIR}/programs/tarvo2 ${PROJECT_BINARY_DIR}/programs/tarvo2)
add_subdirectory(${PROJECT_SOURCE_DIR}/programs/tarvo1 ${PROJECT_BINARY_DIR}/programs/tarvo1)

add_subdirectory(${PROJECT_SOURCE_DIR}/programs/tests ${PROJECT_BINARY_DIR}/programs/tests)
