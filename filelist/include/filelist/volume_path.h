#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trelomat {

// The volume that holds the directory `directory` (an absolute path without symbolic links or a
// final slash): the longest of the mount points `roots` that is `directory` or one of its
// parents, compared as bytes on whole path components. "/home/ala/Filmy" with {"/", "/home"} gives
// "/home"; "" when no mount point holds it.
std::string volumeOfPath(std::string_view directory, const std::vector<std::string>& roots);

// The directories from the mount point `root` down to `directory`, both included, as the
// directory list shows them above the subdirectories: "/home" and "/home/ala/Filmy" give
// "/home", "/home/ala", "/home/ala/Filmy".
std::vector<std::string> pathFromRoot(std::string_view root, std::string_view directory);

} // namespace trelomat
