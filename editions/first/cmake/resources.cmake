# The edition's own resources (its position texts), compiled by resc into the library whose
# RegisterEditionResources the edition's program calls.
file(GLOB qv_edition1_resource_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/editions/first/program/*.resources)
qv_compile_resources(qv_edition1_resources FUNCTION RegisterEditionResources SOURCES ${qv_edition1_resource_sources})
if(TARGET qv_edition1_tests)
  target_link_libraries(qv_edition1_tests PRIVATE qv_edition1_resources)
endif()
