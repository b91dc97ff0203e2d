# The edition's own resources (its position texts), compiled by resc into the library whose
# RegisterEditionResources the edition's program calls.
file(GLOB qv_edition2_resource_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/editions/second/program/*.resources)
qv_compile_resources(qv_edition2_resources FUNCTION RegisterEditionResources SOURCES ${qv_edition2_resource_sources})
if(TARGET qv_edition2_tests)
  target_link_libraries(qv_edition2_tests PRIVATE qv_edition2_resources)
endif()
