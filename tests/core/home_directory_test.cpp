#include "core/home_directory.h"
#include "support/config_home.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::HomeVariables;
using testing_support::TempDir;

TEST(HomeDirectory, IsHomeWhenSetAndTheAccountsOtherwise) {
    const passwd* user = ::getpwuid(::getuid());
    const std::filesystem::path account = user != nullptr ? user->pw_dir : "/";
    TempDir config;
    TempDir home;
    {
        HomeVariables variables(config.path(), home.path());
        EXPECT_EQ(homeDirectory(), home.path());
    }
    // An empty HOME names no directory; taken as it is, paths built on it would be relative to
    // wherever the program was started.
    HomeVariables variables(config.path(), "");
    EXPECT_EQ(homeDirectory(), account);
    EXPECT_TRUE(homeDirectory().is_absolute());
}
