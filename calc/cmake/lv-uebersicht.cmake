# The catalogue editor's forms, the article form and the overview of stored calculations,
# compiled for the tests.
qv_compile_forms(qv_calc_lv_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/lv.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/LVBearbeiten.form
          ${PROJECT_SOURCE_DIR}/resources/forms/ArtikelBearbeiten.form
          ${PROJECT_SOURCE_DIR}/resources/forms/Uebersicht.form)
if(TARGET qv_calc_tests)
  add_dependencies(qv_calc_tests qv_calc_lv_forms)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_CALC_LV_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/lv.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
