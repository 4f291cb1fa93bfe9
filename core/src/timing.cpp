#include "core/timing.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace trelomat {

namespace {

// The helpers below return a value or -1 for none rather than an optional: packing an optional
// into a register stalls on every line.

// Reads digits from `pos` up to the closing bracket; -1 when a byte is not a digit, the bracket
// is missing or the value leaves 32 bits. Leaves `pos` on the bracket.
std::int64_t readGroup(std::string_view prefix, size_t& pos, char closing) {
    std::int64_t value = 0;
    for (; pos < prefix.size(); ++pos) {
        const unsigned digit = static_cast<unsigned char>(prefix[pos]) - '0';
        if (digit > 9)
            break;
        value = value * 10 + digit;
        if (value > INT32_MAX)
            return -1;
    }
    // The bracket is no digit, so the first byte that is not one must be it.
    return pos == prefix.size() || prefix[pos] != closing ? -1 : value;
}

// Rounds to the nearest integer, an exact half to even; -1 outside 0..2^31-1.
std::int64_t roundToTime(long double value) {
    if (!(value >= 0.0L) || value > static_cast<long double>(INT32_MAX))
        return -1;
    // Adding 2^63 leaves no bit of the 64-bit significand for a fraction, so the sum is rounded
    // to an integer in the default mode (nearest, ties to even) and the significand's low bits
    // hold it. This costs one addition where rint and the conversion to int switch the x87
    // control word, which cost more than the rest of the line.
    const long double shifted = value + 0x1p63L;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return static_cast<std::int64_t>(significand - (std::uint64_t{1} << 63));
}

// The order of operations is part of the result: first the quotient, then the product, each
// rounded to the extended format.
std::int64_t tenthsToFrames(std::int64_t tenths, Fps fps) {
    const long double seconds = static_cast<long double>(tenths) / 10.0L;
    return roundToTime(seconds * fps);
}

std::int64_t framesToTenths(std::int64_t frames, Fps fps) {
    const long double seconds = static_cast<long double>(frames) / fps;
    return roundToTime(seconds * 10.0L);
}

// "00" to "99", two digits a division.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the decimal digits of `value`, at most 2^31-1, ending just before `end`; returns where
// they start.
char* digitsBefore(char* end, std::int64_t value) {
    auto left = static_cast<std::uint32_t>(value);
    while (left >= 100) {
        const std::uint32_t pair = left % 100 * 2;
        left /= 100;
        end -= 2;
        std::memcpy(end, &kDigitPairs[pair], 2);
    }
    if (left >= 10) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[left * 2], 2);
    } else {
        *--end = static_cast<char>('0' + left);
    }
    return end;
}

} // namespace

bool timingsConvert(SubtitleFormat source, SubtitleFormat target) {
    const TimeUnit from = formatInfo(source).unit;
    const TimeUnit to = formatInfo(target).unit;
    return (from == TimeUnit::Tenths && to == TimeUnit::Frames) ||
           (from == TimeUnit::Frames && to == TimeUnit::Tenths);
}

void appendConvertedTime(std::string_view prefix, SubtitleFormat source, SubtitleFormat target,
                         Fps fps, std::string& out) {
    const FormatInfo& from = formatInfo(source);
    const FormatInfo& to = formatInfo(target);
    const bool toFrames = from.unit == TimeUnit::Tenths && to.unit == TimeUnit::Frames;
    const bool toTenths = from.unit == TimeUnit::Frames && to.unit == TimeUnit::Tenths;
    const char opening = from.opening;
    const char closing = from.closing;
    if ((!toFrames && !toTenths) || prefix.empty() || prefix[0] != opening) {
        out.append(prefix);
        return;
    }
    size_t pos = 1;
    const std::int64_t start = readGroup(prefix, pos, closing);
    std::int64_t stop = -1;
    bool stopEmpty = false;
    if (start >= 0 && pos + 1 < prefix.size() && prefix[pos + 1] == opening) {
        pos += 2;
        const size_t stopStart = pos;
        stop = readGroup(prefix, pos, closing);
        stopEmpty = pos == stopStart;
    }
    const auto convert = toFrames ? tenthsToFrames : framesToTenths;
    const std::int64_t newStart = stop >= 0 ? convert(start, fps) : -1;
    const std::int64_t newStop = newStart >= 0 ? convert(stop, fps) : -1;
    if (newStop < 0) {
        out.append(prefix);
        return;
    }
    // The brackets swap: MPL2's [ ] become MicroDVD's { } and the other way round.
    const char newOpening = to.opening;
    const char newClosing = to.closing;
    char text[2 * 12];
    char* const end = text + sizeof text;
    char* first = end;
    *--first = newClosing;
    // An empty end group means "until the next subtitle" and stays empty.
    if (!stopEmpty)
        first = digitsBefore(first, newStop);
    *--first = newOpening;
    *--first = newClosing;
    first = digitsBefore(first, newStart);
    *--first = newOpening;
    out.append(first, end);
}

std::string KonwertujCzas(std::string_view prefix, SubtitleFormat source, SubtitleFormat target,
                          Fps fps) {
    std::string out;
    appendConvertedTime(prefix, source, target, fps, out);
    return out;
}

} // namespace trelomat
