# The invoice-text and copy tests build their office database from the schema.
if(TARGET qv_calc_tests)
  target_compile_definitions(qv_calc_tests PRIVATE
    QV_OFFICE_SCHEMA="${PROJECT_SOURCE_DIR}/host/schema/office.sql")
endif()
