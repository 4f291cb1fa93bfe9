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

std::optional<Fps> frameRateHeader(std::string_view prefiks, std::string_view tekst) {
    if ((prefiks != "{1}{1}" && prefiks != "{0}{0}") || !isRate(tekst))
        return std::nullopt;
    std::string number(tekst);
    for (char& c : number)
        if (c == ',')
            c = '.';
    Fps rate = 0;
    std::from_chars(number.data(), number.data() + number.size(), rate);
    return rate;
}

std::optional<Fps> frameRateHeader(std::string_view linia) {
    const auto [prefiks, tekst] = PodzielLinie(linia);
    return frameRateHeader(prefiks, tekst);
}

} // namespace trelomat
