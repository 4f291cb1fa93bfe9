#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace trelomat {

// The subtitle formats the program knows; each is one row of kSubtitleFormats.
enum class SubtitleFormat { MicroDvd, Mpl2, TmPlayer, SubRip };

// What the times of a format's timing prefix count.
enum class TimeUnit {
    Frames,       // frame numbers of the movie
    Tenths,       // tenths of a second
    Clock,        // hours, minutes and seconds; a start time only
    Milliseconds, // hours, minutes, seconds and milliseconds of a start and an end
};

// How a file's first three characters show the format.
enum class FirstLineForm {
    // The opening bracket, a digit, then a digit or the closing bracket: "{1}", "[12".
    BracketGroup,
    // An hour of one or two digits and its colon: "12:", "1:2".
    ClockTime,
    // Never detected: a format the program only writes.
    None,
};

// Everything the program knows of one format.
struct FormatInfo {
    SubtitleFormat format;
    std::string_view tag;     // "mDVD"; the item of the window's target choice
    std::string_view label;   // "/mDVD/": the detection result the file list and `detect` show
    std::string_view cliName; // "mdvd": what `convert --to` takes; empty for no target
    bool target;              // a run can convert files to it
    char opening;             // the bracket around each time, '\0' for none
    char closing;
    TimeUnit unit;
    FirstLineForm detection;
};

// One row per format, in the order of the enum. The targets keep their order here: the window's
// settings store the target choice by its position.
inline constexpr std::array<FormatInfo, 4> kSubtitleFormats = {{
    {SubtitleFormat::MicroDvd, "mDVD", "/mDVD/", "mdvd", true, '{', '}', TimeUnit::Frames,
     FirstLineForm::BracketGroup},
    {SubtitleFormat::Mpl2, "MPL2", "/MPL2/", "mpl2", true, '[', ']', TimeUnit::Tenths,
     FirstLineForm::BracketGroup},
    {SubtitleFormat::TmPlayer, "TMP", "/TMP/", "", false, '\0', '\0', TimeUnit::Clock,
     FirstLineForm::ClockTime},
    // Written as a file of its own beside each subtitle file, never read.
    {SubtitleFormat::SubRip, "SRT", "/SRT/", "srt", true, '\0', '\0', TimeUnit::Milliseconds,
     FirstLineForm::None},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kSubtitleFormats.size(); ++i)
            if (static_cast<std::size_t>(kSubtitleFormats[i].format) != i)
                return false;
        return true;
    }(),
    "the rows of kSubtitleFormats follow the order of SubtitleFormat");

constexpr const FormatInfo& formatInfo(SubtitleFormat format) {
    return kSubtitleFormats[static_cast<std::size_t>(format)];
}

// The format's tag: "mDVD", "MPL2", "TMP" or "SRT".
constexpr std::string_view formatTag(SubtitleFormat format) {
    return formatInfo(format).tag;
}

// The detection result as the file list's label and `trelomat-cli detect` show it: the tag
// between slashes, "/mDVD/", "/MPL2/" or "/TMP/".
constexpr std::string_view detectionText(SubtitleFormat format) {
    return formatInfo(format).label;
}

// The formats a run can convert to, in table order: the items of the window's target choice and
// the names `convert --to` takes.
inline constexpr auto kConversionTargets = [] {
    std::array<SubtitleFormat, std::ranges::count_if(kSubtitleFormats, &FormatInfo::target)>
        targets{};
    std::size_t next = 0;
    for (const FormatInfo& row : kSubtitleFormats)
        if (row.target)
            targets[next++] = row.format;
    return targets;
}();

} // namespace trelomat
