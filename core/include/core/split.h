#pragma once

#include <string_view>

namespace trelomat {

// A subtitle line cut into its timing prefix and its line text; together they are the line.
struct SplitLine {
    std::string_view prefix;
    std::string_view text;
};

// Splits a line into timing prefix and line text, changing no byte.
// "{100}{200}{y:i}Tekst" gives "{100}{200}" and "{y:i}Tekst"; "00:01:02:Tekst" gives
// "00:01:02:" and "Tekst". A line with no second bracket group, or no closing bracket after it,
// or no colon, is all prefix with an empty text, so it passes through the run unchanged.
SplitLine PodzielLinie(std::string_view line);

} // namespace trelomat
