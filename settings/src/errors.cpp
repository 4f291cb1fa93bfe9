/*
 * Builds SettingsError messages that name the value concerned in single quotes: one for a value
 * that is absent, one for the wrong type, one for a failed save.
 */
#include "settings/errors.h"

namespace trelomat {
namespace {

// quoted("Invalid data type for", "fps") gives Invalid data type for 'fps'.
std::string quoted(const char* text, std::string_view name) {
    return std::string(text) + " '" + std::string(name) + "'";
}

} // namespace

SettingsError SettingsError::missing(std::string_view name) {
    return SettingsError(quoted("Failed to get data for", name));
}

SettingsError SettingsError::wrongType(std::string_view name) {
    return SettingsError(quoted("Invalid data type for", name));
}

SettingsError SettingsError::notWritten(std::string_view name) {
    return SettingsError(quoted("Failed to set data for", name));
}

} // namespace trelomat
