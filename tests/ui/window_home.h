#pragma once

#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// Gives each test its own settings directory (XDG_CONFIG_HOME) and home directory, so the
// window's start-up reads and writes only these, and restores the program-wide ones afterwards.
class WindowHome : public testing::Test {
protected:
    void SetUp() override {
        savedConfig_ = std::getenv("XDG_CONFIG_HOME");
        savedHome_ = std::getenv("HOME");
        ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        ::setenv("HOME", home_.path().c_str(), 1);
    }
    void TearDown() override {
        ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        ::setenv("HOME", savedHome_.c_str(), 1);
    }

    std::filesystem::path settingsFile() const { return config_.path() / "Trelomat/Trelomat.ini"; }
    std::string settings() const { return testing_support::readBytes(settingsFile()); }
    void writeSettings(const std::string& bytes) const {
        config_.write("Trelomat/Trelomat.ini", bytes);
    }
    const std::filesystem::path& home() const { return home_.path(); }

    testing_support::TempDir config_;
    testing_support::TempDir home_;

private:
    std::string savedConfig_;
    std::string savedHome_;
};
