#pragma once

#include "core/errors.h"
#include "core/line_processing.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelomat {

// The name of the SubRip file made from a subtitle file named `name`: its last extension
// replaced, "Film.txt" gives "Film.srt"; a name without one gets ".srt" added.
std::string subRipName(std::string_view name);

// The failure of a file whose SubRip name is taken: "Film.srt exists."
IoError subRipExists(std::string_view subRipName);

// A subtitle's text after the corrections in SubRip's form: each screen line ("|") a line of
// its own, a "/" at a screen line's start <i>…</i> around it, the style and colour tags as
// SubRip's tags (on their screen line, or on every following one for {Y:…} and {C:…}), other
// tags dropped; screen lines with nothing to show are left out. Lines are joined with CR LF.
std::string subRipText(std::string_view text);

// Builds a SubRip file from a subtitle file's lines, in UTF-8.
class SubRipWriter {
public:
    explicit SubRipWriter(const LineSettings& settings) : settings_(settings) {}

    // The file's next line, `number` counted from 1 over all lines, empty ones too. Throws
    // IoError naming the line when its times cannot be read in the file's format.
    void add(std::string_view line, size_t number);

    // The document: the events numbered from 1, CR LF. An open end lasts until the next start,
    // at most 5 s; an end past the next start is cut to it.
    std::string finish();

private:
    struct Event {
        std::int64_t start; // milliseconds
        std::int64_t end;   // milliseconds; -1 while open
        std::string text;
    };

    LineSettings settings_;
    std::vector<Event> events_;
    std::string corrected_;
};

} // namespace trelomat
