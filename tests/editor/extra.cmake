# A small child program for the console tests: prints to stdout and stderr,
# sleeps, reads stdin and exits with a given code.
add_executable(vyconsolehelper ${CMAKE_CURRENT_SOURCE_DIR}/editor/consolehelper.cpp)
if(TARGET tst_output)
    add_dependencies(tst_output vyconsolehelper)
    target_compile_definitions(tst_output PRIVATE VY_CONSOLE_HELPER="$<TARGET_FILE:vyconsolehelper>")
endif()
