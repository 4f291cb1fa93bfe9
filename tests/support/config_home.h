#pragma once

#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace testing_support {

// Points XDG_CONFIG_HOME and HOME at two directories while it lives, and restores both after.
class HomeVariables {
public:
    HomeVariables(const std::filesystem::path& config, const std::filesystem::path& home);
    ~HomeVariables();
    HomeVariables(const HomeVariables&) = delete;
    HomeVariables& operator=(const HomeVariables&) = delete;

private:
    std::optional<std::string> savedConfig_;
    std::optional<std::string> savedHome_;
};

// Gives each test its own settings directory (XDG_CONFIG_HOME) and home directory, so no test
// ever reads or writes the user's own settings.
class ConfigHome : public testing::Test {
protected:
    void SetUp() override { variables_.emplace(config_.path(), home_.path()); }
    void TearDown() override { variables_.reset(); }

    // The settings file and its bytes.
    std::filesystem::path file() const { return config_.path() / "Trelomat/Trelomat.ini"; }
    std::string content() const { return readBytes(file()); }
    void writeFile(const std::string& bytes) const {
        config_.write("Trelomat/Trelomat.ini", bytes);
    }
    const std::filesystem::path& home() const { return home_.path(); }

    TempDir config_;
    TempDir home_;

private:
    std::optional<HomeVariables> variables_;
};

} // namespace testing_support
