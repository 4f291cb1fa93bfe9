/*
 * Tests two functions. frameRateHeader reads the rate a MicroDVD or MPL2 header line declares.
 * processLine rewrites one subtitle line under LineSettings: it converts times between formats at
 * settings.fps, runs the text corrections, and leaves headers of the other format, and times
 * beyond 32 bits, as they are.
 */
#include "core/frame_rate_header.h"
#include "core/line_processing.h"

#include <gtest/gtest.h>

using namespace trelomat;

namespace {

std::string processed(const std::string& line, const LineSettings& settings) {
    // A non-empty start value, so any expectation would fail if processLine appended to out
    // instead of replacing it.
    std::string out = "left over from the previous line";
    processLine(line, settings, out);
    return out;
}

} // namespace

TEST(FrameRateHeader, RecognisesOnlyARateAfterTheHeaderPrefix) {
    EXPECT_EQ(frameRateHeader("{1}{1}23.976"), 23.976L);
    EXPECT_EQ(frameRateHeader("{0}{0}25"), 25.0L);
    // A comma is read as the decimal separator, so 29,97 gives 29.97.
    EXPECT_EQ(frameRateHeader("{1}{1}29,97"), 29.97L);
    EXPECT_EQ(frameRateHeader("[0][0]25.000"), 25.0L);
    // The rate must follow {1}{1}, {0}{0} or [0][0] at once and be digits, with at most one
    // separator and digits on both sides of it; MPL2 has only the [0][0] prefix.
    for (const char* line : {"{1}{1}23.", "{1}{1}.976", "{1}{1}23.9.7", "{1}{1}23 fps",
                             "{1}{2}23.976", "{1}{1}", "[1][1]25", "{01}{1}25", "{1}{1} 25"})
        EXPECT_FALSE(frameRateHeader(line)) << line;
}

TEST(ProcessLine, SplitsConvertsAndCorrects) {
    LineSettings settings;
    // With default settings times keep their format while the corrections run: {y:i} becomes '/',
    // and the space before '?' moves after it.
    EXPECT_EQ(processed("{100}{200}{y:i}Co ?Nie", settings), "{100}{200}/Co? Nie");
    EXPECT_EQ(processed("00:01:02:a,b", settings), "00:01:02:a, b");
    EXPECT_EQ(processed("{10}{20}", settings), "{10}{20}");
    // A line with no time prefix is left untouched, even its space before a comma.
    EXPECT_EQ(processed("Bez dwukropka , ani nawiasu", settings), "Bez dwukropka , ani nawiasu");

    settings.source = SubtitleFormat::Mpl2;
    settings.target = SubtitleFormat::MicroDvd;
    settings.fps = 25;
    // Each MPL2 time is taken as tenths of a second and the fraction dropped: 5 → 0.5 s × 25 =
    // 12.5 → 12, and 47 → 117.5 → 117; the leading spaces go too.
    EXPECT_EQ(processed("[5][47]  Ala", settings), "{12}{117}Ala");
    settings.corrections = {
        .kolory = false, .kroj = false, .slesz = false, .zamiana = false, .interpunkcja = false};
    // Even with every correction off, empty '|' segments and leading spaces are dropped and double
    // spaces collapse; only {y:i} survives as written.
    EXPECT_EQ(processed("[5][47] |Ala||ma  {y:i}", settings), "{12}{117}Ala|ma {y:i}");
}

TEST(ProcessLine, KeepsAFrameRateHeaderByteForByte) {
    LineSettings settings;
    EXPECT_EQ(processed("{1}{1}23.976", settings), "{1}{1}23.976");
    EXPECT_EQ(processed("{0}{0}29,97", settings), "{0}{0}29,97");
    // The trailing word makes this no header (see frameRateHeader), so it is processed as text and
    // its double space collapses.
    EXPECT_EQ(processed("{1}{1}23.976  fps", settings), "{1}{1}23.976 fps");
    settings.source = SubtitleFormat::Mpl2;
    EXPECT_EQ(processed("[0][0]29,97", settings), "[0][0]29,97");
}

// Converted times come with a header that declares the rate they were converted at, whatever
// the header said before; where times are not converted, the header stays as it was.
TEST(ProcessLine, AConvertedHeaderDeclaresTheRateUsed) {
    constexpr auto mdvd = SubtitleFormat::MicroDvd;
    constexpr auto mpl2 = SubtitleFormat::Mpl2;
    constexpr auto tmp = SubtitleFormat::TmPlayer;
    struct Case {
        std::string line;
        SubtitleFormat source, target;
        Fps fps;
        std::string after;
    };
    // A new header names settings.fps with a point and three decimals: 1000000/33367 ≈ 29.97 shows
    // as 29.970. A header whose format does not change keeps its old rate, even a different one.
    const std::vector<Case> cases = {
        {"{1}{1}23.976", mdvd, mpl2, 23.976L, "[0][0]23.976"},
        {"{1}{1}25", mdvd, mpl2, 23.976L, "[0][0]23.976"},
        {"{0}{0}29,97", mdvd, mpl2, 29.97L, "[0][0]29.970"},
        {"[0][0]25.000", mpl2, mdvd, 25, "{1}{1}25.000"},
        {"[0][0]25.000", mpl2, mdvd, 23.976L, "{1}{1}23.976"},
        {"[0][0]30", mpl2, mdvd, 1000000.0L / 33367, "{1}{1}29.970"},
        {"{1}{1}25", mdvd, mdvd, 23.976L, "{1}{1}25"},
        {"[0][0]25", mpl2, mpl2, 23.976L, "[0][0]25"},
        // A header in the other format's brackets is no time of this file: left as it is.
        {"{1}{1}25", mpl2, mdvd, 23.976L, "{1}{1}25"},
        {"[0][0]25", mdvd, mpl2, 23.976L, "[0][0]25"},
        {"{1}{1}25", tmp, mpl2, 23.976L, "{1}{1}25"},
    };
    for (const Case& c : cases) {
        LineSettings settings;
        settings.source = c.source;
        settings.target = c.target;
        settings.fps = c.fps;
        EXPECT_EQ(processed(c.line, settings), c.after) << c.line << " at " << double(c.fps);
    }
}

// A time that does not fit 32 bits, read or converted, cannot be rewritten: the line stays as it
// is rather than getting a wrapped or clipped time.
TEST(ProcessLine, ATimeBeyond32BitsLeavesItsLineAsItIs) {
    struct Case {
        std::string line;
        SubtitleFormat source, target;
    };
    // [2147483647] still reads, but it converts to 2147483647 / 10 × 25 ≈ 5.4e9 frames.
    // {4294967296} would convert to about 1.7e9, which fits, yet it already fails when read.
    const std::vector<Case> cases = {
        {"[2147483648][2147483649]Ala", SubtitleFormat::Mpl2, SubtitleFormat::MicroDvd},
        {"[10][2147483648]Ala", SubtitleFormat::Mpl2, SubtitleFormat::MicroDvd},
        {"[2147483647][2147483647]Ala", SubtitleFormat::Mpl2, SubtitleFormat::MicroDvd},
        {"{4294967296}{4294967297}Ala", SubtitleFormat::MicroDvd, SubtitleFormat::Mpl2},
        {"{10}{99999999999999999999}Ala", SubtitleFormat::MicroDvd, SubtitleFormat::Mpl2},
    };
    for (const Case& c : cases) {
        LineSettings settings;
        settings.source = c.source;
        settings.target = c.target;
        settings.fps = 25;
        EXPECT_EQ(processed(c.line, settings), c.line);
    }
}
