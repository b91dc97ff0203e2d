# The shared resources of every program (resources/program/), registered by the shared main.
file(GLOB qv_program_resource_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/program/*.resources)
qv_compile_resources(qv_program_resources FUNCTION RegisterProgramResources SOURCES ${qv_program_resource_sources})
target_link_libraries(qv_shell PUBLIC qv_program_resources)

# The shell's tests run the frame with the newest edition, its texts and its pictures.
if(TARGET qv_shell_tests)
  target_link_libraries(qv_shell_tests PRIVATE qv_edition2018 qv_edition2018_resources)
  add_dependencies(qv_shell_tests qv_resources qv_edition2018_pictures)
  target_compile_definitions(qv_shell_tests PRIVATE QV_PROGRAM_PICTURES="${PROJECT_BINARY_DIR}/share/tarvo/res")
endif()
