# The building-survey form, compiled for the tests.
qv_compile_forms(qv_edition4_gebaeude_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/gebaeude.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/GebaeudeEinmessungDialog.form)
if(TARGET qv_edition4_tests)
  add_dependencies(qv_edition4_tests qv_edition4_gebaeude_forms)
  target_link_libraries(qv_edition4_tests PRIVATE qv_mfc_test_support qv_win32_test_support)
  target_compile_definitions(qv_edition4_tests PRIVATE
    QV_EDITION4_GEBAEUDE_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/gebaeude.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
