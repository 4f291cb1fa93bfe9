#include "core/split.h"

namespace trelomat {

namespace {

// Length of the timing prefix of a non-empty line.
size_t prefixLength(std::string_view line) {
    const char first = line.front();
    if (first == '[' || first == '{') {
        const char closing = static_cast<char>(first + 2);
        const size_t secondGroup = line.find(first, 1);
        if (secondGroup == std::string_view::npos)
            return line.size();
        const size_t close = line.find(closing, secondGroup + 1);
        return close == std::string_view::npos ? line.size() : close + 1;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return line.size();
    // The six bytes after the first colon belong to the prefix, whatever they are.
    return std::min(line.size(), colon + 7);
}

} // namespace

SplitLine PodzielLinie(std::string_view linia) {
    if (linia.empty())
        return {};
    const size_t length = prefixLength(linia);
    return {linia.substr(0, length), linia.substr(length)};
}

} // namespace trelomat
