# The main calculation form and the office schema for the main dialog's tests.
qv_compile_forms(qv_calc_rechmain_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/rechmain.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/RechHauptDialog.form)
if(TARGET qv_calc_tests)
  add_dependencies(qv_calc_tests qv_calc_rechmain_forms)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_CALC_RECHMAIN_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/rechmain.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
