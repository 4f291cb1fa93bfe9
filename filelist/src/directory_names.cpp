#include "filelist/directory_names.h"

#include "core/ascii_case.h"

namespace trelomat {

namespace {

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = lowerAscii(c);
    return lower;
}

} // namespace

DirectoryNames::DirectoryNames(const std::vector<std::string>& names) {
    exact_.reserve(names.size());
    byLowerCase_.reserve(names.size());
    for (const std::string& name : names) {
        exact_.insert(name);
        byLowerCase_.emplace(lowerCase(name), name); // keeps the first in listing order
    }
}

std::string_view DirectoryNames::find(std::string_view wanted) const {
    if (const auto exact = exact_.find(wanted); exact != exact_.end())
        return *exact;
    const auto folded = byLowerCase_.find(lowerCase(wanted));
    return folded == byLowerCase_.end() ? std::string_view() : folded->second;
}

} // namespace trelomat
