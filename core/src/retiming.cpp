/*
 * Parses a shift of times and a retime between two frame rates, and applies both to the time
 * prefix of a subtitle line. appendChangedPrefix picks the form from the first byte: a format's
 * opening bracket leads to two bracketed numbers, and a digit to a clock time of hours, minutes
 * and seconds. Each time goes through changedTime, which scales it by from/to when the unit is not
 * frames and moves it by the shift that shiftInUnits converted. The result is clamped to 0 from
 * below and refused above 32 bits. A prefix that does not parse, or whose new time is refused, is
 * copied as it is.
 */
#include "core/retiming.h"

#include "core/ascii_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace trelomat {

namespace {

constexpr int kLongestShift = 18; // digits; any more would leave 64 bits
constexpr std::int64_t kLongestTime = INT32_MAX;
// The latest time a TMPlayer prefix writes: 99:59:59.
constexpr std::int64_t kLatestClock = 99 * 3600 + 59 * 60 + 59;

// Reads the digits of a bracket group from `pos` up to `closing`; -1 when a byte is not a
// digit, the bracket is missing or the value leaves 32 bits. Leaves `pos` on the bracket.
std::int64_t readGroup(std::string_view prefix, size_t& pos, char closing) {
    // Checked after each digit, so before a step the value is at most INT32_MAX and the next step
    // cannot overflow 64 bits. An empty group gives 0.
    std::int64_t value = 0;
    for (; pos < prefix.size() && prefix[pos] != closing; ++pos) {
        if (!isAsciiDigit(prefix[pos]))
            return -1;
        value = value * 10 + (prefix[pos] - '0');
        if (value > kLongestTime)
            return -1;
    }
    // No closing bracket before the end counts as malformed.
    return pos == prefix.size() ? -1 : value;
}

void appendNumber(std::string& out, std::int64_t value, size_t width = 1) {
    // 24 bytes hold any 64-bit value with its sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<size_t>(end - digits);
    // width is a least width, so longer numbers are never cut.
    if (length < width)
        out.append(width - length, '0');
    out.append(digits, end);
}

// "{10}{20}" or "[10][20]": two adjacent groups, the second possibly empty. An empty start
// counts as 0, as the conversion counts it.
void appendBracketed(std::string_view prefix, const FormatInfo& form, const TimeChange& change,
                     std::string& out) {
    size_t pos = 1;
    const std::int64_t start = readGroup(prefix, pos, form.closing);
    // After the first group, pos is on its closing bracket. The next byte must open the second
    // group, and at least one byte must follow it, so "{10}{" fails here.
    if (start < 0 || pos + 2 >= prefix.size() || prefix[pos + 1] != form.opening) {
        out.append(prefix);
        return;
    }
    pos += 2;
    const size_t stopStart = pos;
    const std::int64_t stop = readGroup(prefix, pos, form.closing);
    const bool stopEmpty = pos == stopStart;
    // Frame numbers keep their value under a retime; only times in other units are scaled.
    const bool stretch = form.unit != TimeUnit::Frames;
    const std::int64_t shift =
        change.shift ? shiftInUnits(*change.shift, unitsPerSecond(form.unit, change.frameRate)) : 0;
    const std::int64_t newStart = changedTime(start, shift, change.retime, stretch);
    const std::int64_t newStop = stopEmpty ? 0 : changedTime(stop, shift, change.retime, stretch);
    // The second group's closing bracket must be the prefix's last byte. Example: "{10}{20}"
    // shifted by 5 frames gives "{15}{25}", and "{10}{}" gives "{15}{}".
    if (stop < 0 || pos + 1 != prefix.size() || newStart < 0 || newStop < 0) {
        out.append(prefix);
        return;
    }
    out.push_back(form.opening);
    appendNumber(out, newStart);
    out.push_back(form.closing);
    out.push_back(form.opening);
    if (!stopEmpty)
        appendNumber(out, newStop);
    out.push_back(form.closing);
}

// Two digits at `pos` below 60, else -1.
int sixtieth(std::string_view prefix, size_t pos) {
    // The caller has checked the length, so both bytes exist.
    if (!isAsciiDigit(prefix[pos]) || !isAsciiDigit(prefix[pos + 1]))
        return -1;
    const int value = (prefix[pos] - '0') * 10 + (prefix[pos + 1] - '0');
    return value < 60 ? value : -1;
}

// "H:MM:SS:" or "HH:MM:SS:", a start time in seconds. The hour keeps its width.
void appendClock(std::string_view prefix, const TimeChange& change, std::string& out) {
    // A digit as the second byte means a two-digit hour: "01:23:45:" is 9 bytes, and "1:23:45:" is
    // 8.
    const size_t hourWidth = prefix.size() > 1 && isAsciiDigit(prefix[1]) ? 2 : 1;
    const size_t length = hourWidth + 7;
    int minutes = -1;
    int seconds = -1;
    if (prefix.size() == length && prefix[hourWidth] == ':' && prefix[hourWidth + 3] == ':' &&
        prefix[hourWidth + 6] == ':') {
        minutes = sixtieth(prefix, hourWidth + 1);
        seconds = sixtieth(prefix, hourWidth + 4);
    }
    if (minutes < 0 || seconds < 0) {
        out.append(prefix);
        return;
    }
    // prefix[0] is a digit, since appendChangedPrefix only comes here for a digit first byte.
    const int hours = hourWidth == 2 ? (prefix[0] - '0') * 10 + (prefix[1] - '0') : prefix[0] - '0';
    const std::int64_t shift =
        change.shift ? shiftInUnits(*change.shift, unitsPerSecond(TimeUnit::Clock, 0)) : 0;
    const std::int64_t time =
        changedTime(hours * 3600 + minutes * 60 + seconds, shift, change.retime, true);
    // Example: "0:00:50:" shifted by 15 seconds gives 65 seconds, written "0:01:05:". A one-digit
    // hour grows to two digits once the time reaches 10 hours.
    if (time < 0 || time > kLatestClock) {
        out.append(prefix);
        return;
    }
    appendNumber(out, time / 3600, hourWidth);
    out.push_back(':');
    appendNumber(out, time / 60 % 60, 2);
    out.push_back(':');
    appendNumber(out, time % 60, 2);
    out.push_back(':');
}

} // namespace

std::optional<TimeShift> parseShift(std::string_view text) {
    TimeShift shift;
    bool negative = false;
    // Example: "-1.25" gives a value of -125 with 2 decimals.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int digits = 0;
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // At most one point is allowed, never first or last: "1." and ".5" fail, since the point
        // then reaches the digit check.
        if (text[i] == '.' && !point && i > 0 && i + 1 < text.size()) {
            point = true;
            continue;
        }
        if (!isAsciiDigit(text[i]) || ++digits > kLongestShift)
            return std::nullopt;
        shift.value = shift.value * 10 + (text[i] - '0');
        if (point)
            ++shift.decimals;
    }
    // A sign alone or an empty text has no digits.
    if (digits == 0)
        return std::nullopt;
    if (negative)
        shift.value = -shift.value;
    return shift;
}

std::optional<Fps> parseRetimeRate(std::string_view text) {
    const size_t point = text.find('.');
    const auto digitsOnly = [](std::string_view part) {
        return !part.empty() && part.size() <= 20 &&
               std::all_of(part.begin(), part.end(), isAsciiDigit);
    };
    // Each part has 1 to 20 digits, and only the first point splits them: "23.976" passes, while
    // "25.", ".5" and "1.2.3" fail.
    if (!digitsOnly(text.substr(0, point)) ||
        (point != std::string_view::npos && !digitsOnly(text.substr(point + 1))))
        return std::nullopt;
    Fps rate = 0;
    std::from_chars(text.data(), text.data() + text.size(), rate);
    // Well-formed digits can still name a rate that isPlausibleRate refuses.
    if (!isPlausibleRate(rate))
        return std::nullopt;
    return rate;
}

std::optional<Retime> parseRetime(std::string_view text) {
    // The first colon splits FROM:TO, and a second colon makes TO fail its digit check.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto from = parseRetimeRate(text.substr(0, colon));
    const auto to = parseRetimeRate(text.substr(colon + 1));
    if (!from || !to)
        return std::nullopt;
    return Retime{*from, *to};
}

long double unitsPerSecond(TimeUnit unit, Fps frameRate) {
    switch (unit) {
    case TimeUnit::Frames:
        return frameRate;
    case TimeUnit::Tenths:
        return 10.0L;
    case TimeUnit::Clock:
        return 1.0L;
    case TimeUnit::Milliseconds:
        return 1000.0L;
    }
    // Reached only for a value outside the enumerators.
    return 1.0L;
}

// Example: 1.5 seconds in frames at 25 is 15 × 25 / 10 = 37.5, which rounds to 38; 0.5 seconds on
// a clock rounds to 0.
std::int64_t shiftInUnits(const TimeShift& shift, long double perSecond) {
    long double scale = 1.0L;
    for (int i = 0; i < shift.decimals; ++i)
        scale *= 10.0L;
    // Each step is rounded to the extended format; the whole unit once, at the end, a half to
    // even (the default rounding mode).
    const long double units =
        std::nearbyint(static_cast<long double>(shift.value) * perSecond / scale);
    // Any shift this long moves every time out of range or to zero alike.
    constexpr long double kFar = 0x1p40L;
    // The clamp also keeps the cast to 64 bits defined for any long double.
    return static_cast<std::int64_t>(std::fmax(-kFar, std::fmin(kFar, units)));
}

std::int64_t changedTime(std::int64_t time, std::int64_t shift, const std::optional<Retime>& retime,
                         bool stretch) {
    // Example: 1000 tenths retimed from 25 to 24 become 1000 × 25 / 24 ≈ 1041.67, rounded to 1042,
    // before the shift is added.
    if (retime && stretch)
        time = static_cast<std::int64_t>(
            std::nearbyint(static_cast<long double>(time) * retime->from / retime->to));
    time += shift;
    // A time moved before zero stops at zero. A time past 32 bits gives -1, which both callers
    // take as leaving the prefix unchanged.
    if (time < 0)
        return 0;
    return time > kLongestTime ? -1 : time;
}

void appendChangedPrefix(std::string_view prefix, const TimeChange& change, std::string& out) {
    // An empty prefix appends nothing.
    if (prefix.empty())
        return;
    for (const FormatInfo& form : kSubtitleFormats) {
        // Formats without an opening bracket have '\0' there and are skipped.
        if (form.opening != '\0' && prefix[0] == form.opening) {
            appendBracketed(prefix, form, change, out);
            return;
        }
    }
    if (isAsciiDigit(prefix[0]))
        appendClock(prefix, change, out);
    else
        out.append(prefix);
}

std::string retimedHeaderText(std::string_view old, Fps rate) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, rate).ptr;
    std::string text(digits, end);
    // When the old header held a comma, the point in the new rate becomes a comma too, so a
    // "23,976" header keeps that style.
    if (old.find(',') != std::string_view::npos)
        for (char& c : text)
            if (c == '.')
                c = ',';
    return text;
}

} // namespace trelomat
