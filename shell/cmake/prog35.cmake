# The programs' shared main starts the display back end.
target_link_libraries(qv_shell PUBLIC qv_display)

# The newest edition's program lies above the shell; its folder is not one of the top
# list's, so it is added from here.
add_subdirectory(${PROJECT_SOURCE_DIR}/programs/tarvo4 ${PROJECT_BINARY_DIR}/programs/tarvo4)
