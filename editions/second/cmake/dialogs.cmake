# The second edition's position forms, compiled into an archive of the dialog tests, with
# the position dialogs' fixture archive of the calculation tests.
file(GLOB QV_EDITION2_FORMS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/forms/second/*.form)
qv_compile_forms(qv_edition2_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/second.zae
  SOURCES ${QV_EDITION2_FORMS})
if(TARGET qv_edition2_tests)
  add_dependencies(qv_edition2_tests qv_edition2_forms qv_calc_rechpar_fixtures)
  target_link_libraries(qv_edition2_tests PRIVATE qv_mfc_test_support qv_win32_test_support)
  target_compile_definitions(qv_edition2_tests PRIVATE
    QV_EDITION2_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/second.zae"
    QV_CALC_RECHPAR_FIXTURE="${PROJECT_BINARY_DIR}/calc/fixtures/rechpar.zae")
endif()
