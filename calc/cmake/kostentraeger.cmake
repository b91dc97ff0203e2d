# The cost-bearer choosers' and the cost split's forms, compiled for the tests, and the
# office schema their fixture databases are made from.
qv_compile_forms(qv_calc_kostentraeger_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/kostentraeger.zae
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/kostentraeger.form)
if(TARGET qv_calc_tests)
  add_dependencies(qv_calc_tests qv_calc_kostentraeger_forms)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_CALC_KOSTENTRAEGER_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/kostentraeger.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()

qv_compile_forms(qv_calc_aufteilung_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/aufteilung.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/Aufteilung.form)
if(TARGET qv_calc_tests)
  add_dependencies(qv_calc_tests qv_calc_aufteilung_forms)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_CALC_AUFTEILUNG_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/aufteilung.zae")
endif()
