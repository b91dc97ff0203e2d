# The main frame's preview test renders the edition's demo template as the build installs it.
# The engine's output sink and the forms' grid both name alignment constants at file scope, so
# the test compiles on its own rather than in a unity batch.
if(TARGET qv_shell_tests)
  add_dependencies(qv_shell_tests qv_edition2018_demo_files)
  target_compile_definitions(qv_shell_tests PRIVATE QV_DEMO_FOLDER="${PROJECT_BINARY_DIR}/share/tarvo/demo")
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/tests/MainFramePreviewTest.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
