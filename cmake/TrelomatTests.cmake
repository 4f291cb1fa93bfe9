# trelomat_add_test(NAME [X11] SOURCES... LIBS ...): one GoogleTest executable registered with
# CTest. Every test links the shared test support. Widget tests run on Qt's offscreen platform, so
# a headless run needs nothing else; with X11 the test runs under its own X server instead.
function(trelomat_add_test name)
    cmake_parse_arguments(ARG "X11" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} trelomat_test_support GTest::gtest
                                          GTest::gtest_main trelomat_warnings)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_X11)
        trelomat_add_x11_test(${name} $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
    endif()
endfunction()

# trelomat_add_x11_test(NAME COMMAND [ARG...]): a test that drives windows, run by
# tests/support/x11_session.sh under its own X server and window manager. It counts as skipped
# only where Xvfb is not installed.
function(trelomat_add_x11_test name)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/x11_session.sh ${ARGN})
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# GCC 12 at -O3 warns falsely (-Wrestrict) about "literal" + std::string (GCC bug 105329), which
# the tests and benchmarks write often; their folders add this, the programs' code is kept clear.
set(trelomat_test_warnings
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
