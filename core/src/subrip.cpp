#include "subrip.h"

#include "core/ascii_digits.h"
#include "core/corrections.h"
#include "core/errors.h"
#include "core/frame_rate_header.h"
#include "core/retiming.h"
#include "core/split.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace trelomat {

namespace {

// How long an event whose end is open lasts at most.
constexpr std::int64_t kOpenEnd = 5000;

IoError lineError(size_t number) {
    return IoError::otherFailure(EINVAL, "Line " + std::to_string(number) +
                                             ": no times this file's format can have");
}

// Reads digits up to `closing`; -1 when a byte is no digit, the value leaves 32 bits or the
// bracket is missing. An empty group is `empty`. Leaves `pos` after the bracket.
std::int64_t readGroup(std::string_view prefix, size_t& pos, char closing, std::int64_t empty) {
    std::int64_t value = empty;
    for (bool first = true; pos < prefix.size(); ++pos, first = false) {
        const char c = prefix[pos];
        if (c == closing) {
            ++pos;
            return value;
        }
        if (!isAsciiDigit(c))
            return -2;
        value = (first ? 0 : value) * 10 + (c - '0');
        if (value > INT32_MAX)
            return -2;
    }
    return -2;
}

// Frames at `fps` in milliseconds, as the core converts frames: the quotient, then the
// product, each rounded to the extended format, then to the nearest integer, halves to even.
std::int64_t framesToMilliseconds(std::int64_t frames, Fps fps) {
    const long double seconds = static_cast<long double>(frames) / fps;
    const long double milliseconds = seconds * 1000.0L;
    return static_cast<std::int64_t>(std::nearbyintl(milliseconds));
}

// The start and end (-1: open) of a bracket prefix in milliseconds; false outside the limits.
bool bracketTimes(std::string_view prefix, const FormatInfo& format, Fps fps, std::int64_t& start,
                  std::int64_t& end) {
    if (prefix.empty() || prefix[0] != format.opening)
        return false;
    size_t pos = 1;
    start = readGroup(prefix, pos, format.closing, 0);
    if (start < 0 || pos >= prefix.size() || prefix[pos] != format.opening)
        return false;
    ++pos;
    end = readGroup(prefix, pos, format.closing, -1);
    if (end < -1 || pos != prefix.size())
        return false;
    const auto milliseconds = [&](std::int64_t value) {
        return format.unit == TimeUnit::Frames ? framesToMilliseconds(value, fps) : value * 100;
    };
    start = milliseconds(start);
    if (end >= 0)
        end = milliseconds(end);
    if (end < start)
        end = -1; // an end before the start is no end
    return true;
}

// The start of a TMPlayer prefix, "h:mm:ss:" with one or more hour digits, in milliseconds;
// false outside the limits.
bool clockTime(std::string_view prefix, std::int64_t& start) {
    const size_t colon = prefix.find(':');
    if (colon == 0 || colon == std::string_view::npos || prefix.size() < colon + 6)
        return false;
    std::int64_t hours = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (!isAsciiDigit(prefix[i]))
            return false;
        hours = hours * 10 + (prefix[i] - '0');
        if (hours > INT32_MAX)
            return false;
    }
    const std::string_view rest = prefix.substr(colon + 1, 5);
    if (!isAsciiDigit(rest[0]) || !isAsciiDigit(rest[1]) || rest[2] != ':' ||
        !isAsciiDigit(rest[3]) || !isAsciiDigit(rest[4]))
        return false;
    const int minutes = (rest[0] - '0') * 10 + (rest[1] - '0');
    const int seconds = (rest[3] - '0') * 10 + (rest[4] - '0');
    start = ((hours * 60 + minutes) * 60 + seconds) * 1000;
    return true;
}

void appendTime(std::string& out, std::int64_t milliseconds) {
    const std::int64_t hours = milliseconds / 3'600'000;
    std::string text = std::to_string(hours);
    if (text.size() < 2)
        text.insert(0, 2 - text.size(), '0');
    char rest[16];
    std::snprintf(
        rest, sizeof rest, ":%02d:%02d,%03d", static_cast<int>(milliseconds / 60'000 % 60),
        static_cast<int>(milliseconds / 1000 % 60), static_cast<int>(milliseconds % 1000));
    out += text;
    out += rest;
}

bool isHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The SubRip tags a MicroDVD tag stands for, by their opening; empty for a tag SubRip lacks.
struct Style {
    bool italic = false, bold = false, underline = false;
    std::string colour; // "#RRGGBB", empty for none
};

// Reads a tag's content ("y:i", "C:$0000FF") into `style`; returns whether it holds for every
// following screen line, and sets `known` when SubRip has it.
bool readTag(std::string_view tag, Style& style, bool& known) {
    known = false;
    if (tag.size() < 3 || tag[1] != ':')
        return false;
    const char kind = tag[0];
    const std::string_view value = tag.substr(2);
    if (kind == 'y' || kind == 'Y') {
        for (const char c : value) {
            if (c == 'i' || c == 'I')
                style.italic = known = true;
            else if (c == 'b' || c == 'B')
                style.bold = known = true;
            else if (c == 'u' || c == 'U')
                style.underline = known = true;
        }
        return kind == 'Y';
    }
    if ((kind == 'c' || kind == 'C') && value.size() == 7 && value[0] == '$') {
        for (const char c : value.substr(1))
            if (!isHexDigit(c))
                return false;
        // MicroDVD writes blue, green, red; SubRip red, green, blue.
        style.colour = "#";
        style.colour.append(value.substr(5, 2))
            .append(value.substr(3, 2))
            .append(value.substr(1, 2));
        known = true;
        return kind == 'C';
    }
    return false;
}

// Opens in `out` the styles of `wanted` not yet open, noting them in `open`.
void openStyles(const Style& wanted, Style& open, std::string& out,
                std::vector<std::string>& closes) {
    if (wanted.italic && !open.italic) {
        out += "<i>";
        closes.emplace_back("</i>");
        open.italic = true;
    }
    if (wanted.bold && !open.bold) {
        out += "<b>";
        closes.emplace_back("</b>");
        open.bold = true;
    }
    if (wanted.underline && !open.underline) {
        out += "<u>";
        closes.emplace_back("</u>");
        open.underline = true;
    }
    if (!wanted.colour.empty() && wanted.colour != open.colour) {
        out += "<font color=\"" + wanted.colour + "\">";
        closes.emplace_back("</font>");
        open.colour = wanted.colour;
    }
}

bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

std::string subRipName(std::string_view name) {
    const size_t dot = name.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    return std::string(stem) + ".srt";
}

IoError subRipExists(std::string_view subRipName) {
    return IoError::otherFailure(EEXIST, std::string(subRipName) + " exists.");
}

std::string subRipText(std::string_view text) {
    std::string out;
    Style everyLine; // from {Y:…} and {C:…}
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('|', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view screen = text.substr(begin, end - begin);
        begin = end + 1;
        Style wanted = everyLine;
        if (screen.starts_with('/')) {
            wanted.italic = true;
            screen.remove_prefix(1);
        }
        Style open;
        std::vector<std::string> closes;
        std::string line;
        std::string visible;
        openStyles(wanted, open, line, closes);
        for (size_t i = 0; i < screen.size(); ++i) {
            const size_t close = screen[i] == '{' ? screen.find('}', i) : std::string_view::npos;
            if (close == std::string_view::npos) {
                line += screen[i];
                visible += screen[i];
                continue;
            }
            Style tag;
            bool known = false;
            if (readTag(screen.substr(i + 1, close - i - 1), tag, known))
                everyLine = Style{everyLine.italic || tag.italic, everyLine.bold || tag.bold,
                                  everyLine.underline || tag.underline,
                                  tag.colour.empty() ? everyLine.colour : tag.colour};
            if (known)
                openStyles(tag, open, line, closes);
            i = close;
        }
        if (onlyBlanks(visible))
            continue;
        for (auto it = closes.rbegin(); it != closes.rend(); ++it)
            line += *it;
        if (!out.empty())
            out += "\r\n";
        out += line;
    }
    return out;
}

void SubRipWriter::add(std::string_view line, size_t number) {
    if (line.empty())
        return;
    const auto [prefix, text] = PodzielLinie(line);
    const FormatInfo& format = formatInfo(settings_.source);
    std::int64_t start = 0, end = -1;
    const bool known = format.unit == TimeUnit::Clock
                           ? clockTime(prefix, start)
                           : bracketTimes(prefix, format, settings_.fps, start, end);
    if (!known)
        throw lineError(number);
    if (frameRateHeader(prefix, text))
        return;
    if (settings_.change) {
        // Shifted and stretched in SubRip's own unit, as any file is in the unit it is written in.
        const TimeChange& change = *settings_.change;
        const std::int64_t shift = change.shift ? shiftInUnits(*change.shift, 1000.0L) : 0;
        const std::int64_t changedEnd =
            end >= 0 ? changedTime(end, shift, change.retime, true) : -1;
        start = changedTime(start, shift, change.retime, true);
        if (start < 0 || (end >= 0 && changedEnd < 0)) // beyond the range of a time
            throw lineError(number);
        end = changedEnd;
    }
    corrected_.clear();
    PoprawTekstLinii(text, settings_.corrections, corrected_);
    std::string subtitle = subRipText(corrected_);
    if (subtitle.empty())
        return;
    events_.push_back({start, end, std::move(subtitle)});
}

std::string SubRipWriter::finish() {
    std::string out;
    for (size_t i = 0; i < events_.size(); ++i) {
        Event& event = events_[i];
        const bool last = i + 1 == events_.size();
        const std::int64_t next = last ? -1 : events_[i + 1].start;
        if (event.end < 0)
            event.end = event.start + kOpenEnd;
        // A file out of order keeps its ends: cutting them would end events before they start.
        if (next >= event.start && event.end > next)
            event.end = next;
        out += std::to_string(i + 1);
        out += "\r\n";
        appendTime(out, event.start);
        out += " --> ";
        appendTime(out, event.end);
        out += "\r\n";
        out += event.text;
        out += "\r\n\r\n";
    }
    return out;
}

} // namespace trelomat
