#pragma once

#include "settings/store.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// Points XDG_CONFIG_HOME at a fresh temporary directory for one test, so no test ever touches the
// user's real settings, and restores the variable afterwards.
class ConfigHome : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved_ = old;
        ::setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    std::filesystem::path file() const { return trelomat::SettingsStore::defaultFile(); }
    std::string content() const { return testing_support::readBytes(file()); }
    void writeFile(const std::string& bytes) const { home_.write("Trelomat/Trelomat.ini", bytes); }

    testing_support::TempDir home_;
    std::optional<std::string> saved_;
};
