#include "ui/application.h"

#include <gtest/gtest.h>

// The widget tests share the window program's application object, error box included.
int main(int argc, char** argv) {
    trelomat::Application application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
