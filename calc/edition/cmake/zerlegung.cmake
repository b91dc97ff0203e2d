# The parcel-division form and the window fixtures of its tests.
qv_compile_forms(qv_edition4_zerlegung_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/zerlegung.zae
  SOURCES ${PROJECT_SOURCE_DIR}/resources/forms/ZerlegungDialog.form)
if(TARGET qv_edition4_tests)
  add_dependencies(qv_edition4_tests qv_edition4_zerlegung_forms)
  target_link_libraries(qv_edition4_tests PRIVATE qv_mfc_test_support qv_win32_test_support)
  target_compile_definitions(qv_edition4_tests PRIVATE
    QV_EDITION4_ZERLEGUNG_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/zerlegung.zae")
endif()
if(TARGET qv_edition4_tests)
  # The position dialogs' test fixture of calc/ loads its own archive first.
  add_dependencies(qv_edition4_tests qv_calc_rechpar_fixtures)
  target_compile_definitions(qv_edition4_tests PRIVATE
    QV_CALC_RECHPAR_FIXTURE="${PROJECT_BINARY_DIR}/calc/fixtures/rechpar.zae")
endif()
