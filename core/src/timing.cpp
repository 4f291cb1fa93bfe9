#include "core/timing.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace trelomat {

namespace {

struct Groups {
    std::int32_t start;
    std::int32_t stop;
};

// Reads digits from `pos` up to the closing bracket; nothing when a byte is not a digit, the
// bracket is missing or the value leaves 32 bits. Leaves `pos` on the bracket.
std::optional<std::int32_t> readGroup(std::string_view prefix, size_t& pos, char closing) {
    std::int64_t value = 0;
    for (; pos < prefix.size() && prefix[pos] != closing; ++pos) {
        const char c = prefix[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            return std::nullopt;
    }
    if (pos == prefix.size())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<Groups> readGroups(std::string_view prefix, char opening) {
    const char closing = static_cast<char>(opening + 2);
    if (prefix.empty() || prefix[0] != opening)
        return std::nullopt;
    size_t pos = 1;
    const auto start = readGroup(prefix, pos, closing);
    if (!start || pos + 1 >= prefix.size() || prefix[pos + 1] != opening)
        return std::nullopt;
    pos += 2;
    const auto stop = readGroup(prefix, pos, closing);
    if (!stop)
        return std::nullopt;
    return Groups{*start, *stop};
}

// Rounds to the nearest integer, an exact half to even; nothing outside 0..2^31-1.
std::optional<std::int32_t> roundToTime(long double value) {
    if (!(value >= 0.0L) || value > static_cast<long double>(INT32_MAX))
        return std::nullopt;
    // rint rounds like nearbyint (the default mode: nearest, ties to even) without saving and
    // restoring the floating-point environment, which costs more than the whole line.
    const long double rounded = std::rint(value);
    if (rounded > static_cast<long double>(INT32_MAX))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// The order of operations is part of the result: first the quotient, then the product, each
// rounded to the extended format.
std::optional<std::int32_t> tenthsToFrames(std::int32_t tenths, Fps fps) {
    const long double seconds = static_cast<long double>(tenths) / 10.0L;
    return roundToTime(seconds * fps);
}

std::optional<std::int32_t> framesToTenths(std::int32_t frames, Fps fps) {
    const long double seconds = static_cast<long double>(frames) / fps;
    return roundToTime(seconds * 10.0L);
}

void appendNumber(std::string& out, std::int32_t value) {
    char digits[12];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    out.append(first, digits + sizeof digits);
}

} // namespace

void konwertujCzasDo(std::string_view prefiks, char zrodlo, int cel, Fps fps, std::string& out) {
    const bool toFrames = zrodlo == 'M' && cel == kCelMDVD;
    const bool toTenths = zrodlo == 'm' && cel == kCelMPL2;
    std::optional<Groups> groups;
    if (toFrames || toTenths)
        groups = readGroups(prefiks, toFrames ? '[' : '{');
    if (!groups) {
        out.append(prefiks);
        return;
    }
    const auto convert = toFrames ? tenthsToFrames : framesToTenths;
    const auto start = convert(groups->start, fps);
    const auto stop = convert(groups->stop, fps);
    if (!start || !stop) {
        out.append(prefiks);
        return;
    }
    const char opening = toFrames ? '{' : '[';
    const char closing = static_cast<char>(opening + 2);
    out.push_back(opening);
    appendNumber(out, *start);
    out.push_back(closing);
    out.push_back(opening);
    appendNumber(out, *stop);
    out.push_back(closing);
}

std::string KonwertujCzas(std::string_view prefiks, char zrodlo, int cel, Fps fps) {
    std::string out;
    konwertujCzasDo(prefiks, zrodlo, cel, fps, out);
    return out;
}

} // namespace trelomat
