/*
 * Works out which mount point holds a directory, and the chain of directories from that mount
 * point down to it, both by byte-wise prefix matching on whole path components.
 */
#include "filelist/volume_path.h"

#include <algorithm>

namespace trelomat {

namespace {

// Whether `parent` is `path` or a directory above it.
bool holds(std::string_view parent, std::string_view path) {
    if (!path.starts_with(parent))
        return false;
    // A prefix counts only at a component boundary: "/home" holds "/home/ala" but not "/homework",
    // and a root ending in "/", such as "/", holds any path that starts with it.
    return path.size() == parent.size() || parent.ends_with('/') || path[parent.size()] == '/';
}

} // namespace

std::string volumeOfPath(std::string_view directory, const std::vector<std::string>& roots) {
    std::string best;
    bool found = false;
    for (const auto& root : roots) {
        if (holds(root, directory) && (!found || root.size() > best.size())) {
            best = root;
            found = true;
        }
    }
    return best;
}

std::vector<std::string> pathFromRoot(std::string_view root, std::string_view directory) {
    std::vector<std::string> path{std::string(root)};
    if (!holds(root, directory))
        return path;
    size_t end = root.size();
    while (end < directory.size()) {
        if (directory[end] == '/')
            ++end;
        end = std::min(directory.find('/', end), directory.size());
        path.emplace_back(directory.substr(0, end));
    }
    return path;
}

} // namespace trelomat
