# The load-fix-save run through a recording view, and the command-line tool
# run as a process.
add_executable(workflow_tests WorkflowTest.cpp)
target_link_libraries(workflow_tests PRIVATE workflow)
vornwad_add_gtest(workflow_tests)

add_executable(cli_tests CliTest.cpp)
add_dependencies(cli_tests vornwad)
target_compile_definitions(cli_tests PRIVATE VORNWAD_EXE="$<TARGET_FILE:vornwad>")
vornwad_add_gtest(cli_tests)
