#include "support/config_home.h"
#include "ui/application.h"

#include <gtest/gtest.h>

// The widget tests share the window program's application object, error box included. The
// window's start-up reads and writes its settings and changes to the home directory: both point
// into temporary directories, never at the user's own.
int main(int argc, char** argv) {
    const testing_support::TempDir config;
    const testing_support::TempDir home;
    const testing_support::HomeVariables variables(config.path(), home.path());
    trelomat::Application application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
