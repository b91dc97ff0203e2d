# The single-record position forms and the copy form, the calculation tests' fixture form
# and the office schema for the position and copy tests.
set(QV_EDITION4_POSITION_FORMS
  GrenzDialog UebertragungGPDialog AbmarkungDialog LageplanDialog BescheinigungsDialog
  PraesentationsausgabenDialog DigitaleGeobasisdatenDialog AntragsruecknahmeDialog AnsatzKopieren)
list(TRANSFORM QV_EDITION4_POSITION_FORMS PREPEND ${PROJECT_SOURCE_DIR}/resources/forms/)
list(TRANSFORM QV_EDITION4_POSITION_FORMS APPEND .form)
qv_compile_forms(qv_edition4_position_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/positions.zae
  SOURCES ${QV_EDITION4_POSITION_FORMS})
if(TARGET qv_edition4_tests)
  add_dependencies(qv_edition4_tests qv_edition4_position_forms qv_calc_rechpar_fixtures)
  target_link_libraries(qv_edition4_tests PRIVATE qv_mfc_test_support qv_win32_test_support)
  target_compile_definitions(qv_edition4_tests PRIVATE
    QV_EDITION4_POSITION_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/positions.zae"
    QV_CALC_RECHPAR_FIXTURE="${PROJECT_BINARY_DIR}/calc/fixtures/rechpar.zae"
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
