# The edition's demo files (example data), converted by textconv as the newest edition's
# are: the template and fee tables to code page 850, the installation file to 1252, each
# with CR LF, into the build tree's share folder as installed.
set(QV_DEMO_SOURCES ${PROJECT_SOURCE_DIR}/resources/editions/second/demo)
set(QV_DEMO_SHARE ${PROJECT_BINARY_DIR}/share/tarvo/demo)
set(QV_DEMO_OUTPUTS)
qv_convert_demo_file(QVHB0511.INI 1252 install)
qv_convert_demo_file(QVHB0511.RTX 850 rechnung)
qv_convert_demo_file(QVHB0511.TSF 850 rechnung)
add_custom_target(qv_edition2_demo_files ALL DEPENDS ${QV_DEMO_OUTPUTS})
if(TARGET qv_edition2_tests)
  add_dependencies(qv_edition2_tests qv_edition2_demo_files)
  target_compile_definitions(qv_edition2_tests PRIVATE QV_SHARE_FOLDER="${PROJECT_BINARY_DIR}/share/tarvo")
endif()
