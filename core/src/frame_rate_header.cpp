/*
 * Reads and writes the frame-rate header that a MicroDVD or MPL2 file may carry as its first line:
 * a fixed prefix followed by a rate such as 23.976. frameRateHeader(line) splits the line with
 * PodzielLinie, then accepts a known prefix only with a plain decimal number.
 * appendFrameRateHeader writes the format's prefix and the rate with three decimals.
 */
#include "core/frame_rate_header.h"

#include "core/ascii_digits.h"
#include "core/split.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace trelomat {

namespace {

constexpr std::string_view kMicroDvdHeader = "{1}{1}";
constexpr std::string_view kMpl2Header = "[0][0]";

// Digits, optionally one "." or "," and more digits.
bool isRate(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    // No leading digit means no rate: ".5" fails.
    if (i == 0)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' && text[i] != ',')
        return false;
    const size_t fraction = ++i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    // A separator must be followed by at least one digit and nothing else: "25." and "25,x" fail,
    // while "25,0" passes.
    return i > fraction && i == text.size();
}

} // namespace

std::optional<Fps> frameRateHeader(std::string_view prefix, std::string_view text) {
    // "{0}{0}" is accepted when reading, but MicroDVD is always written with kMicroDvdHeader.
    if ((prefix != kMicroDvdHeader && prefix != "{0}{0}" && prefix != kMpl2Header) || !isRate(text))
        return std::nullopt;
    std::string number(text);
    // from_chars takes only ".", so a decimal comma becomes one: "23,976" parses as 23.976.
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

bool hasFrameRateHeader(SubtitleFormat format) {
    return format == SubtitleFormat::MicroDvd || format == SubtitleFormat::Mpl2;
}

void appendFrameRateHeader(SubtitleFormat format, Fps fps, std::string& out) {
    out.append(format == SubtitleFormat::MicroDvd ? kMicroDvdHeader : kMpl2Header);
    // Written by to_chars, never by the locale: the header always takes a "." before the
    // decimals. Room for the integer digits of the largest rate there is.
    char rate[std::numeric_limits<Fps>::max_exponent10 + 8];
    // Fixed notation with three decimals: 25 gives "25.000", so a MicroDVD file starts with
    // "{1}{1}25.000".
    const auto written = std::to_chars(rate, rate + sizeof rate, fps, std::chars_format::fixed, 3);
    if (written.ec == std::errc())
        out.append(rate, written.ptr);
}

} // namespace trelomat
