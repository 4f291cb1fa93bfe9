/*
 * Parses SubRip text into events and compares the events FFmpeg reads from a file with the file's
 * own parse. Parsing splits the text into lines without CR, then walks blocks of number, time line
 * and text. A malformed part is reported as a gtest failure, and the walk stops there.
 */
#include "support/subrip_check.h"

#include "support/run_command.h"
#include "support/temp_dir.h"

#include <cctype>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

std::int64_t readTime(std::string_view text) {
    // "hh:mm:ss,mmm", with more hour digits when needed.
    const size_t colon = text.find(':');
    EXPECT_NE(colon, std::string_view::npos) << text;
    // With the colon found, "hh:mm:ss,mmm" needs exactly nine characters after the hour digits:
    // for "01:02:03,004" the colon is at 2 and the size is 12.
    EXPECT_EQ(text.size(), colon + 10) << text;
    if (colon == std::string_view::npos || text.size() != colon + 10)
        return -1;
    const std::int64_t hours = std::stoll(std::string(text.substr(0, colon)));
    const int minutes = std::stoi(std::string(text.substr(colon + 1, 2)));
    const int seconds = std::stoi(std::string(text.substr(colon + 4, 2)));
    const int milliseconds = std::stoi(std::string(text.substr(colon + 7, 3)));
    EXPECT_EQ(text[colon + 6], ',') << text;
    // For example, "01:02:03,004" gives ((1*60+2)*60+3)*1000+4 = 3723004.
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

// FFmpeg writes the colours of <font> in small letters.
std::string coloursInSmallLetters(std::string text) {
    // Lowercases only the value after color="#, up to its closing quote, so both sides compare
    // equal whatever case the file used.
    for (size_t at = 0; (at = text.find("color=\"#", at)) != std::string::npos; at += 8)
        for (size_t i = at + 8; i < text.size() && text[i] != '"'; ++i)
            text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

} // namespace

std::vector<SubRipEvent> parseSubRip(std::string_view document) {
    if (document.starts_with("\xEF\xBB\xBF"))
        document.remove_prefix(3);
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < document.size();) {
        size_t end = document.find('\n', begin);
        if (end == std::string_view::npos)
            end = document.size();
        std::string line(document.substr(begin, end - begin));
        // Drops every CR, so CRLF files split the same way as LF files.
        std::erase(line, '\r');
        lines.push_back(line);
        begin = end + 1;
    }
    std::vector<SubRipEvent> events;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        // Blocks must count up from 1 with no gaps.
        EXPECT_EQ(lines[i], std::to_string(events.size() + 1)) << "numbered from 1";
        EXPECT_LT(i + 2, lines.size()) << "a block without time or text";
        // A number needs a time line and at least one more line after it.
        if (i + 2 >= lines.size())
            break;
        const std::string& times = lines[i + 1];
        const size_t arrow = times.find(" --> ");
        EXPECT_NE(arrow, std::string::npos) << times;
        if (arrow == std::string::npos)
            break;
        SubRipEvent event{readTime(std::string_view(times).substr(0, arrow)),
                          readTime(std::string_view(times).substr(arrow + 5)), ""};
        // Text runs until the next empty line or the end, with its lines joined by LF.
        for (i += 2; i < lines.size() && !lines[i].empty(); ++i)
            event.text += (event.text.empty() ? "" : "\n") + lines[i];
        event.text = coloursInSmallLetters(event.text);
        events.push_back(event);
    }
    return events;
}

void expectFfmpegReadsSame(const std::filesystem::path& file) {
    const CommandResult ffmpeg = runCommand(
        "/usr/bin/ffmpeg", {"-v", "error", "-nostdin", "-i", file.string(), "-f", "srt", "-"});
    // ASSERT returns from this function, so the comparison is skipped when FFmpeg fails.
    ASSERT_EQ(ffmpeg.status, 0) << ffmpeg.err;
    EXPECT_EQ(parseSubRip(ffmpeg.out), parseSubRip(readBytes(file))) << file;
}

} // namespace testing_support
