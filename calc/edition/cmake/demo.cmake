# The edition's demo files (example data): UTF-8 sources converted by textconv, the
# template and fee tables to code page 850, the installation file to 1252, each with CR
# LF. They lie in the build tree's share folder as installed: the installation file in
# demo/install, where the program's fallback finds it, template and fee tables in
# demo/rechnung, which the demo office names as RECHPATH.
set(QV_DEMO_SOURCES ${PROJECT_SOURCE_DIR}/resources/editions/newest/demo)
set(QV_DEMO_SHARE ${PROJECT_BINARY_DIR}/share/tarvo/demo)
set(QV_DEMO_OUTPUTS)
function(qv_convert_demo_file file page folder)
  set(output ${QV_DEMO_SHARE}/${folder}/${file})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_DEMO_SHARE}/${folder}
    COMMAND textconv --to ${page} ${QV_DEMO_SOURCES}/${file} ${output}
    DEPENDS textconv ${QV_DEMO_SOURCES}/${file}
    COMMENT "Converting the demo file ${file} to code page ${page}"
    VERBATIM)
  install(FILES ${output} DESTINATION share/tarvo/demo/${folder})
  set(QV_DEMO_OUTPUTS ${QV_DEMO_OUTPUTS} ${output} PARENT_SCOPE)
endfunction()
qv_convert_demo_file(QVHB1218.INI 1252 install)
qv_convert_demo_file(QVHB1218.RTX 850 rechnung)
qv_convert_demo_file(QVHB1218.TSF 850 rechnung)
# The demo office's lump-sum templates (its VORLAGENPFAD names demo/vorlagen), in 1252.
set(QV_DEMO_SOURCES ${PROJECT_SOURCE_DIR}/resources/demo/vorlagen)
foreach(file Grenzanzeige.txt Lichtpausen.txt Ortstermin.txt)
  qv_convert_demo_file(${file} 1252 vorlagen)
endforeach()
add_custom_target(qv_demo_files ALL DEPENDS ${QV_DEMO_OUTPUTS})

# The demo coverage tests run the installed files on the demo office and book with the
# stand-in host's booking.
if(TARGET qv_edition4_tests)
  add_dependencies(qv_edition4_tests qv_demo_files)
  target_link_libraries(qv_edition4_tests PRIVATE qv_host)
  target_compile_definitions(qv_edition4_tests PRIVATE
    QV_SHARE_FOLDER="${PROJECT_BINARY_DIR}/share/tarvo"
    QV_DEMO_SCRIPT="${PROJECT_SOURCE_DIR}/host/schema/demo.sql")
endif()
