#pragma once

#include <filesystem>

namespace trelomat {

// The user's home directory: $HOME when set and not empty, else the account's entry in the
// password database, else "/".
std::filesystem::path homeDirectory();

} // namespace trelomat
