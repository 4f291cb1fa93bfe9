/*
 * Finds the user's home directory: HOME when set and not empty, else the password entry for this
 * user, else "/".
 */
#include "core/home_directory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace trelomat {

std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return "/";
}

} // namespace trelomat
