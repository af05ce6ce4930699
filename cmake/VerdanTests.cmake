# How a test is declared, wherever it lives: each room's tests/ folder, testkit/tests and the
# whole-program tests in tests/.

# verdan_add_test(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>])
function(verdan_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE verdan verdan_testkit Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    # Under Wine, Qt Test writes its log to the debugger: the runner (tests/windows/wine-run)
    # sends it to a file and prints it.
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(WIN32)
        list(APPEND environment "VERDAN_QTEST=1")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${environment}")
endfunction()

# A command prefix that runs a test on an X display of its own, for the tests that need OpenGL
# or X11. -noreset: the server otherwise resets whenever its last client leaves and refuses a
# client that connects meanwhile.
find_program(VERDAN_XVFB_RUN xvfb-run)
if(VERDAN_XVFB_RUN)
    set(VERDAN_ON_XVFB ${VERDAN_XVFB_RUN} -a -s "-screen 0 1280x900x24 -noreset")
endif()

# verdan_add_wayland_test(<name> <command...>): the command runs as a client of a headless sway
# of its own (testkit/wayland), skipped when sway is missing. Its tools' paths, for a test
# program to compile in, are in VERDAN_WAYLAND_KIT_DEFINITIONS.
set(VERDAN_WAYLAND_KIT_DEFINITIONS
    XDG_TOKEN_CLIENT="$<TARGET_FILE:xdgtoken>"
    OTHER_WINDOW="$<TARGET_FILE:verdan_other_window>"
    FOCUSED_APP_ID="${PROJECT_SOURCE_DIR}/testkit/wayland/focused-app-id")
function(verdan_add_wayland_test name)
    add_test(NAME ${name}
        COMMAND sh ${PROJECT_SOURCE_DIR}/testkit/wayland/wayland-session.sh ${ARGN})
    set_tests_properties(${name} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77)
endfunction()
