# The programs' shared main starts the display back end.
target_link_libraries(qv_shell PUBLIC qv_display)
