#include "core/split.h"

#include "core/subtitle_format.h"

#include <array>

namespace trelomat {

namespace {

// For each byte that opens a time group in some format, the bracket that closes it; '\0' for
// every other byte. The split looks at a line's first byte, not at its file's format.
constexpr std::array<char, 256> kClosingBracket = [] {
    std::array<char, 256> closing{};
    for (const FormatInfo& row : kSubtitleFormats)
        if (row.opening != '\0')
            closing[static_cast<unsigned char>(row.opening)] = row.closing;
    return closing;
}();

// Length of the timing prefix of a non-empty line.
size_t prefixLength(std::string_view line) {
    const char first = line.front();
    if (const char closing = kClosingBracket[static_cast<unsigned char>(first)]) {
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

SplitLine PodzielLinie(std::string_view line) {
    if (line.empty())
        return {};
    const size_t length = prefixLength(line);
    return {line.substr(0, length), line.substr(length)};
}

} // namespace trelomat
