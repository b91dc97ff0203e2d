# The purchased-articles form and the office schema of the purchased-article tests.
qv_compile_forms(qv_calc_kaufartikel_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/kaufartikel.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/LVKaufArtikel.form)
if(TARGET qv_calc_tests)
  add_dependencies(qv_calc_tests qv_calc_kaufartikel_forms)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_CALC_KAUFARTIKEL_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/kaufartikel.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
