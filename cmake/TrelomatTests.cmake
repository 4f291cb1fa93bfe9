# trelomat_add_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# Every test links the shared test support. Widget tests run on Qt's offscreen platform, so a
# headless run needs nothing else.
function(trelomat_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} trelomat_test_support GTest::gtest
                                          GTest::gtest_main trelomat_warnings)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
