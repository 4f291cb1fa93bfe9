/*
 * Saves XDG_CONFIG_HOME and HOME on construction and points them at the given directories. On
 * destruction it puts each one back as it was, unsetting any that had been unset.
 */
#include "support/config_home.h"

#include <cstdlib>

namespace testing_support {

namespace {

// Gives nullopt for an unset variable, so restore can unset it again instead of setting it to some
// value.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

HomeVariables::HomeVariables(const std::filesystem::path& config, const std::filesystem::path& home)
    : savedConfig_(variable("XDG_CONFIG_HOME")), savedHome_(variable("HOME")) {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

HomeVariables::~HomeVariables() {
    restore("XDG_CONFIG_HOME", savedConfig_);
    restore("HOME", savedHome_);
}

} // namespace testing_support
