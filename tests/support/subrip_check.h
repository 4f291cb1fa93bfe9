#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// One event of a SubRip file: its times in milliseconds and its text, lines joined with LF.
struct SubRipEvent {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string text;

    bool operator==(const SubRipEvent&) const = default;
};

// The events of a SubRip document, as written: blocks of a number, "hh:mm:ss,mmm -->
// hh:mm:ss,mmm" and text lines, each block ended by an empty line; a UTF-8 mark is passed over.
// A block that breaks the form fails the test.
std::vector<SubRipEvent> parseSubRip(std::string_view document);

// Reads the SubRip file with FFmpeg (remuxed to SubRip on its standard output) and checks that
// it finds the events the file holds, with the same times and texts.
void expectFfmpegReadsSame(const std::filesystem::path& file);

} // namespace testing_support
