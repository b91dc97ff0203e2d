# One private X server (Xvfb, cmake/test-x-server.sh) for the tests that run programs on a
# real X server with Qt's xcb platform: the fixture test XvfbStart starts it before the
# first such test of a ctest run and XvfbStop stops it after the last; the file names it.
set(QV_X_SERVER_FILE ${PROJECT_BINARY_DIR}/test-x-server)
set(QV_X_SERVER_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/test-x-server.sh)
add_test(NAME XvfbStart COMMAND ${QV_X_SERVER_SCRIPT} start ${QV_X_SERVER_FILE})
add_test(NAME XvfbStop COMMAND ${QV_X_SERVER_SCRIPT} stop ${QV_X_SERVER_FILE})
set_tests_properties(XvfbStart PROPERTIES FIXTURES_SETUP Xvfb)
set_tests_properties(XvfbStop PROPERTIES FIXTURES_CLEANUP Xvfb)

# qv_x_test(<name> [ALONE] COMMAND <command> [<arg>...] [ENVIRONMENT <VAR=value>...])
# A test whose command runs on the private X server: DISPLAY names it, QT_QPA_PLATFORM
# and QV_TEST_PLATFORM are "xcb" (test drivers start their programs on that platform).
# ALONE: on an X server of its own, for a test that reads the screen, where the windows of
# tests running beside it would lie.
function(qv_x_test name)
  cmake_parse_arguments(ARG "ALONE" "" "COMMAND;ENVIRONMENT" ${ARGN})
  if(ARG_ALONE)
    add_test(NAME ${name} COMMAND ${QV_X_SERVER_SCRIPT} run - ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QV_TEST=1;${ARG_ENVIRONMENT}" TIMEOUT ${QV_TEST_TIMEOUT})
  else()
    add_test(NAME ${name} COMMAND ${QV_X_SERVER_SCRIPT} run ${QV_X_SERVER_FILE} ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED Xvfb ENVIRONMENT "QV_TEST=1;${ARG_ENVIRONMENT}"
      TIMEOUT ${QV_TEST_TIMEOUT})
  endif()
endfunction()
