#include "support/temp_dir.h"
#include "ui/application.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The widget tests share the window program's application object, error box included. The
// window's start-up reads and writes its settings and changes to the home directory: both point
// into temporary directories, never at the user's own.
int main(int argc, char** argv) {
    const testing_support::TempDir config;
    const testing_support::TempDir home;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::setenv("HOME", home.path().c_str(), 1);
    trelomat::Application application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
