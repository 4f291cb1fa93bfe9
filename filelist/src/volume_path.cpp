#include "filelist/volume_path.h"

#include <algorithm>

namespace trelomat {

namespace {

// Whether `parent` is `path` or a directory above it.
bool holds(std::string_view parent, std::string_view path) {
    if (!path.starts_with(parent))
        return false;
    return path.size() == parent.size() || parent.ends_with('/') || path[parent.size()] == '/';
}

} // namespace

std::string volumeOfPath(std::string_view katalog, const std::vector<std::string>& korzenie) {
    std::string best;
    bool found = false;
    for (const auto& root : korzenie) {
        if (holds(root, katalog) && (!found || root.size() > best.size())) {
            best = root;
            found = true;
        }
    }
    return best;
}

std::vector<std::string> pathFromRoot(std::string_view korzen, std::string_view katalog) {
    std::vector<std::string> path{std::string(korzen)};
    if (!holds(korzen, katalog))
        return path;
    size_t end = korzen.size();
    while (end < katalog.size()) {
        if (katalog[end] == '/')
            ++end;
        end = std::min(katalog.find('/', end), katalog.size());
        path.emplace_back(katalog.substr(0, end));
    }
    return path;
}

} // namespace trelomat
