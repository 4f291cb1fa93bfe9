#pragma once

#include <string_view>

namespace trelomat {

// Letter case as Windows file names and URL schemes know it: only A to Z fold, whatever the
// locale, so bytes of a file's own code page are never changed.
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// Whether a file name (or path) ends in ".txt" in any letter case, as the "*.txt" pattern
// matches on Windows.
constexpr bool endsInTxt(std::string_view name) {
    return name.size() >= 4 && equalIgnoringCase(name.substr(name.size() - 4), ".txt");
}

} // namespace trelomat
