#include "core/conversion_run.h"
#include "core/line_processing.h"
#include "core/retiming.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace trelomat;
using testing_support::readBytes;
using testing_support::TempDir;

namespace {

constexpr OpcjeKorekty kNoCorrections{
    .kolory = false, .kroj = false, .slesz = false, .zamiana = false, .interpunkcja = false};

std::string processed(std::string_view line, const LineSettings& settings) {
    std::string out = "left over from the previous line";
    processLine(line, settings, out);
    return out;
}

TimeShift shiftOf(const char* seconds) {
    return parseShift(seconds).value();
}

Retime retimeOf(const char* rates) {
    return parseRetime(rates).value();
}

} // namespace

TEST(Retiming, ParsesShiftsAndRates) {
    for (const char* good : {"2", "-0.5", "+1.25", "0", "007", "123456789.123456789"})
        EXPECT_TRUE(parseShift(good)) << good;
    for (const char* bad :
         {"", "-", "+", ".5", "2.", "1,5", "1.2.3", "2s", " 2", "--1", "1234567890.1234567890"})
        EXPECT_FALSE(parseShift(bad)) << bad;
    EXPECT_EQ(shiftOf("-0.05").value, -5);
    EXPECT_EQ(shiftOf("-0.05").decimals, 2);

    EXPECT_EQ(retimeOf("25:23.976").from, 25.0L);
    EXPECT_EQ(retimeOf("25:23.976").to, 23.976L);
    EXPECT_EQ(retimeOf("1:1000").to, 1000.0L);
    for (const char* bad : {"25", "25:", ":25", "0.5:25", "25:1000.5", "25:23,976", "25:-1",
                            "25:23.976:1", "25 :24", "+25:24", "25:1e2"})
        EXPECT_FALSE(parseRetime(bad)) << bad;
}

// Every time of a line moves by the shift rounded once to the line's unit, a half to even;
// what would fall below zero is zero, an empty end group stays empty.
TEST(Retiming, ShiftsEachFormatInItsUnit) {
    struct Case {
        const char* line;
        const char* shift;
        const char* expected;
    };
    const Case cases[] = {
        // MicroDVD at 25 fps: frames.
        {"{100}{200}Ala", "2", "{150}{250}Ala"},
        {"{100}{200}Ala", "-0.5", "{88}{188}Ala"},  // 12.5 frames: 12
        {"{100}{200}Ala", "0.06", "{102}{202}Ala"}, // 1.5 frames: 2
        {"{100}{200}Ala", "0.02", "{100}{200}Ala"}, // 0.5 frames: 0
        {"{10}{60}Ala", "-1", "{0}{35}Ala"},
        {"{100}{}Ala", "+1", "{125}{}Ala"},
        {"{1}{1}25", "10", "{1}{1}25"}, // the header never moves
        {"{2147483600}{2147483640}x", "2", "{2147483600}{2147483640}x"},
        // MPL2: tenths.
        {"[10][20]Ala", "2", "[30][40]Ala"},
        {"[10][20]Ala", "+1.25", "[22][32]Ala"}, // 12.5 tenths: 12
        {"[10][20]Ala", "-0.15", "[8][18]Ala"},  // 1.5 tenths: 2
        {"[10][20]Ala", "-0.05", "[10][20]Ala"}, // half a tenth: none
        {"[10][20]Ala", "-1.5", "[0][5]Ala"},
        {"[10][]Ala", "2", "[30][]Ala"},
        // TMPlayer: seconds, the hour keeps its width.
        {"00:01:02:Ala", "2", "00:01:04:Ala"},
        {"0:00:59:Ala", "1", "0:01:00:Ala"},
        {"9:59:59:Ala", "1", "10:00:00:Ala"},
        {"00:01:02:Ala", "-1.5", "00:01:00:Ala"},
        {"00:01:02:Ala", "-0.5", "00:01:02:Ala"},
        {"00:00:01:Ala", "-5", "00:00:00:Ala"},
        {"99:59:59:Ala", "1", "99:59:59:Ala"}, // no later time to write
        {"00:61:02:Ala", "1", "00:61:02:Ala"},
        // Lines of no timing form pass unchanged.
        {"Ala ma kota", "1", "Ala ma kota"},
        {"{10}x{20}Ala", "1", "{10}x{20}Ala"},
    };
    for (const Case& c : cases) {
        const LineSettings settings{
            .corrections = kNoCorrections,
            .change = TimeChange{.shift = shiftOf(c.shift), .frameRate = 25},
        };
        EXPECT_EQ(processed(c.line, settings), c.expected) << c.line << " by " << c.shift;
    }
}

// Times made at FROM fps are stretched as N(E(E(T×FROM)÷TO)); frame numbers stay and a
// frame-rate header states the new rate.
TEST(Retiming, RetimesEachFormatInItsUnit) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"[100][200]Ala", "[104][209]Ala"}, // 104.27 and 208.54
        {"[100][]Ala", "[104][]Ala"},       {"[0][1]Ala", "[0][1]Ala"},
        {"00:01:40:Ala", "00:01:44:Ala"},   {"{100}{200}Ala", "{100}{200}Ala"},
        {"{100}{}Ala", "{100}{}Ala"},       {"{1}{1}25", "{1}{1}23.976"},
        {"{0}{0}25,000", "{0}{0}23,976"},
    };
    for (const Case& c : cases) {
        const LineSettings settings{
            .corrections = kNoCorrections,
            .change = TimeChange{.retime = retimeOf("25:23.976"), .frameRate = 25},
        };
        EXPECT_EQ(processed(c.line, settings), c.expected) << c.line;
    }
    const LineSettings slower{
        .corrections = kNoCorrections,
        .change = TimeChange{.retime = retimeOf("23.976:25"), .frameRate = 25},
    };
    EXPECT_EQ(processed("[104][209]Ala", slower), "[100][200]Ala"); // 99.72 and 200.45
    EXPECT_EQ(processed("00:01:44:Ala", slower), "00:01:40:Ala");
}

// The retime comes first, then the shift; both after the conversion, in the target's unit.
TEST(Retiming, FollowsTheConversionAndRetimesBeforeShifting) {
    const LineSettings both{
        .corrections = kNoCorrections,
        .change = TimeChange{.shift = shiftOf("-1"), .retime = retimeOf("25:23.976")},
    };
    EXPECT_EQ(processed("[100][200]Ala", both), "[94][199]Ala");

    LineSettings converted{
        .corrections = kNoCorrections,
        .target = SubtitleFormat::Mpl2,
        .source = SubtitleFormat::MicroDvd,
        .fps = 25,
        .change = TimeChange{.retime = retimeOf("25:23.976"), .frameRate = 25},
    };
    EXPECT_EQ(processed("{250}{500}Ala", converted), "[104][209]Ala");
    converted.target = SubtitleFormat::MicroDvd;
    converted.source = SubtitleFormat::Mpl2;
    converted.change = TimeChange{.shift = shiftOf("1"), .frameRate = 25};
    EXPECT_EQ(processed("[10][20]Ala", converted), "{50}{75}Ala");
}

TEST(Retiming, FramesMoveByTheFilesRate) {
    const DetectedFile microDvd{.format = SubtitleFormat::MicroDvd, .headerFps = {}};
    const DetectedFile withHeader{.format = SubtitleFormat::MicroDvd, .headerFps = 25};
    const DetectedFile mpl2{.format = SubtitleFormat::Mpl2, .headerFps = {}};
    RunOptions options{.corrections = kNoCorrections, .fps = std::nullopt};
    options.shift = shiftOf("1");

    // The movie, then the header, then the default rate.
    EXPECT_EQ(lineSettingsFor({"a.txt", 30}, options, withHeader).change->frameRate, 30);
    EXPECT_EQ(lineSettingsFor({"a.txt", 0}, options, withHeader).change->frameRate, 25);
    EXPECT_THROW(lineSettingsFor({"a.txt", 0}, options, microDvd), std::invalid_argument);
    EXPECT_NO_THROW(lineSettingsFor({"a.txt", 0}, options, mpl2)); // tenths need no rate
    options.format = SubtitleFormat::MicroDvd;
    EXPECT_THROW(lineSettingsFor({"a.txt", 0}, options, mpl2), std::invalid_argument);
    options.format.reset();
    options.fps = 24;
    EXPECT_EQ(lineSettingsFor({"a.txt", 0}, options, microDvd).change->frameRate, 24);

    // A retimed header states the new rate, which then counts the frames.
    options.retime = retimeOf("25:23.976");
    EXPECT_EQ(lineSettingsFor({"a.txt", 0}, options, withHeader).change->frameRate, 23.976L);
    EXPECT_EQ(lineSettingsFor({"a.txt", 0}, options, microDvd).change->frameRate, 24);

    EXPECT_FALSE(lineSettingsFor({"a.txt", 0}, RunOptions{}, microDvd).change);
}

// A run that would shift frames at no rate is refused before any file is touched; tenths need
// no rate.
TEST(Retiming, ARunRefusesFramesWithoutARate) {
    TempDir dir;
    const auto tenths = dir.write("a.txt", "[10][20]x\n");
    const auto frames = dir.write("b.txt", "{10}{20}x\n");
    RunOptions options{.corrections = kNoCorrections, .fps = std::nullopt};
    options.shift = shiftOf("1");
    EXPECT_THROW(runConversion({{tenths.string(), 0}, {frames.string(), 0}}, options),
                 std::invalid_argument);
    EXPECT_EQ(readBytes(tenths), "[10][20]x\n");
    EXPECT_EQ(readBytes(frames), "{10}{20}x\n");

    runConversion({{tenths.string(), 0}, {frames.string(), 25}}, options);
    EXPECT_EQ(readBytes(tenths), "[20][30]x\r\n");
    EXPECT_EQ(readBytes(frames), "{35}{45}x\r\n");
}
