# The program's resources as data: resources/program/ for every program and
# resources/editions/<edition>/program/ for an edition, compiled by resc into libraries
# whose one function registers them (shell/ProgramResources.h).

# qv_compile_resources(<library> FUNCTION <name> SOURCES <.resources files>...)
function(qv_compile_resources library)
  cmake_parse_arguments(ARG "" "FUNCTION" "SOURCES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${library}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND resc -o ${output} --function ${ARG_FUNCTION} --header shell/ProgramResources.h ${ARG_SOURCES}
    DEPENDS resc ${ARG_SOURCES}
    COMMENT "Compiling resources into ${output}"
    VERBATIM)
  add_library(${library} STATIC ${output})
  target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${library} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${library} PUBLIC qv_win32 qv_runtime)
endfunction()

file(GLOB qv_program_resource_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/program/*.resources)
qv_compile_resources(qv_program_resources FUNCTION RegisterProgramResources SOURCES ${qv_program_resource_sources})
target_link_libraries(qv_shell PUBLIC qv_program_resources)

# The newest edition: its texts, and its position pictures installed beside the shared ones.
set(qv_edition4_program ${PROJECT_SOURCE_DIR}/resources/editions/newest/program)
file(GLOB qv_edition4_resource_sources CONFIGURE_DEPENDS ${qv_edition4_program}/*.resources)
qv_compile_resources(qv_edition4_resources FUNCTION RegisterEditionResources SOURCES ${qv_edition4_resource_sources})
add_custom_target(qv_edition4_pictures ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${qv_edition4_program}/bitmap ${PROJECT_BINARY_DIR}/share/tarvo/res/bitmap
  COMMENT "Copying the newest edition's pictures")
install(DIRECTORY ${qv_edition4_program}/bitmap DESTINATION share/tarvo/res)

if(TARGET qv_shell_tests)
  target_link_libraries(qv_shell_tests PRIVATE qv_edition4 qv_edition4_resources)
  add_dependencies(qv_shell_tests qv_resources qv_edition4_pictures)
  target_compile_definitions(qv_shell_tests PRIVATE QV_PROGRAM_PICTURES="${PROJECT_BINARY_DIR}/share/tarvo/res")
endif()
