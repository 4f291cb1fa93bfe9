#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace trelomat {

// A failed read or write of a stored value; what() is the message the error box shows.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "Failed to get data for 'name'": the value is missing.
    static SettingsError missing(std::string_view name);
    // "Invalid data type for 'name'": the value holds another type.
    static SettingsError wrongType(std::string_view name);
    // "Failed to set data for 'name'": the value could not be written.
    static SettingsError notWritten(std::string_view name);
};

} // namespace trelomat
