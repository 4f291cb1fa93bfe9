/*
 * Indexes the movie names of one directory listing so that a wanted movie name can be found by its
 * exact bytes or, failing that, ignoring ASCII letter case. The constructor keeps only names that
 * isMovieName accepts. find first rejects a name whose extension no kept name shares, then tries
 * the exact set, then the lower-cased map.
 */
#include "filelist/directory_names.h"

#include "core/ascii_case.h"
#include "media/movie_lookup.h"

#include <algorithm>

namespace trelomat {

namespace {

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = lowerAscii(c);
    return lower;
}

std::string_view extensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

} // namespace

DirectoryNames::DirectoryNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!isMovieName(name))
            continue;
        exact_.insert(name);
        byLowerCase_.emplace(lowerCase(name), name); // keeps the first in listing order
        std::string extension = lowerCase(extensionOf(name));
        if (std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end())
            extensions_.push_back(std::move(extension));
    }
}

std::string_view DirectoryNames::find(std::string_view wanted) const {
    const std::string_view extension = extensionOf(wanted);
    // This is a cheap gate: wanting "Film.mkv" when only ".avi" names were listed returns ""
    // without lower-casing the whole name.
    if (std::none_of(extensions_.begin(), extensions_.end(), [extension](const std::string& kind) {
            return equalIgnoringCase(kind, extension);
        }))
        return {};
    if (const auto exact = exact_.find(wanted); exact != exact_.end())
        return *exact;
    const auto folded = byLowerCase_.find(lowerCase(wanted));
    return folded == byLowerCase_.end() ? std::string_view() : folded->second;
}

} // namespace trelomat
