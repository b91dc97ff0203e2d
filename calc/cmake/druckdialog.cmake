# The print dialog's form and the office database of its tests.
qv_compile_forms(qv_calc_druck_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/druck.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/Druckdialog.form)
if(TARGET qv_calc_tests)
  add_dependencies(qv_calc_tests qv_calc_druck_forms)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_CALC_DRUCK_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/druck.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
