# TRELOMAT_SANITIZE: every target of the tree, the tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report stops the program, so a test that triggers one fails.
set(trelomat_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
if(TRELOMAT_SANITIZE)
    add_compile_options(${trelomat_sanitizers})
    add_link_options(${trelomat_sanitizers})
endif()

# TRELOMAT_FUZZ: the libFuzzer targets of tests/fuzz. The project's libraries get libFuzzer's
# coverage hooks and the same sanitizers, so a fuzz target stops at the first report.
if(TRELOMAT_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TRELOMAT_FUZZ needs Clang's libFuzzer: configure with "
                            "-DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link ${trelomat_sanitizers})
    add_link_options(${trelomat_sanitizers})
endif()
