# The main frame's tests: every shared form of the program (main form, display window,
# side dialogs).
file(GLOB qv_shell_frame_form_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/forms/*.form)
qv_compile_forms(qv_shell_frame_forms
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fixtures/frame.zae
  SOURCES ${qv_shell_frame_form_sources})
if(TARGET qv_shell_tests)
  add_dependencies(qv_shell_tests qv_shell_frame_forms)
  target_compile_definitions(qv_shell_tests PRIVATE
    QV_SHELL_FRAME_FORMS="${CMAKE_CURRENT_BINARY_DIR}/fixtures/frame.zae")
endif()
