# The first edition's position forms, compiled into an archive of the dialog tests, with
# the second edition's (whose forms this edition shows too) and the position dialogs'
# fixture archive of the calculation tests.
file(GLOB QV_EDITION1_FORMS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/forms/first/*.form)
qv_compile_forms(qv_edition1_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/first.zae
  SOURCES ${QV_EDITION1_FORMS})
if(TARGET qv_edition1_tests)
  add_dependencies(qv_edition1_tests qv_edition1_forms qv_edition2_forms qv_calc_rechpar_fixtures)
  target_link_libraries(qv_edition1_tests PRIVATE qv_mfc_test_support qv_win32_test_support)
  target_compile_definitions(qv_edition1_tests PRIVATE
    QV_EDITION1_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/first.zae"
    QV_EDITION2_FORMS="${PROJECT_BINARY_DIR}/editions/second/fixtures/second.zae"
    QV_CALC_RECHPAR_FIXTURE="${PROJECT_BINARY_DIR}/calc/fixtures/rechpar.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
