#include "core/frame_rate_header.h"

#include "core/ascii_digits.h"
#include "core/split.h"

#include <charconv>
#include <string>

namespace trelomat {

namespace {

// Digits, optionally one "." or "," and more digits.
bool isRate(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' && text[i] != ',')
        return false;
    const size_t fraction = ++i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    return i > fraction && i == text.size();
}

} // namespace

std::optional<Fps> frameRateHeader(std::string_view prefix, std::string_view text) {
    if ((prefix != "{1}{1}" && prefix != "{0}{0}") || !isRate(text))
        return std::nullopt;
    std::string number(text);
    for (char& c : number)
        if (c == ',')
            c = '.';
    Fps rate = 0;
    std::from_chars(number.data(), number.data() + number.size(), rate);
    return rate;
}

std::optional<Fps> frameRateHeader(std::string_view line) {
    const auto [prefix, text] = PodzielLinie(line);
    return frameRateHeader(prefix, text);
}

} // namespace trelomat
