/*
 * Tests entryHint, the text shown for a list entry. It starts with the directory and then adds
 * lines for resolution, rate and running time, each only when known, joined with CRLF. The rate
 * uses the decimal separator passed in. Also tests fpsText and durationText.
 */
#include "filelist/texts.h"

#include <gtest/gtest.h>

using namespace trelomat;

namespace {

plik entryWith(Fps fps, std::int32_t width, std::int32_t height, std::int32_t seconds) {
    plik entry;
    entry.nazwa = "Film.txt";
    entry.katalog = "/Filmy/";
    entry.fpsFilmu = fps;
    // MovieData takes the rate, then height, then width, then seconds, which differs from this
    // helper's parameter order.
    entry.film = {fps, height, width, seconds};
    return entry;
}

} // namespace

TEST(EntryHint, DirectoryThenEachMovieValueThatIsKnown) {
    plik headerRate = entryWith(0, 0, 0, 0);
    headerRate.fpsFilmu = 25; // from a "{1}{1}25" first line, no movie
    const struct {
        plik entry;
        const char* separator;
        std::string hint;
    } cases[] = {
        {entryWith(0, 0, 0, 0), ".", "/Filmy/"},
        {entryWith(25, 720, 576, 5400), ".",
         "/Filmy/\r\nRozdzielczosc: 720x576\r\nfps: 25.000\r\nCzas trwania : 01:30:00"},
        {entryWith(1000000.0L / 41708, 640, 272, 5964), ",",
         "/Filmy/\r\nRozdzielczosc: 640x272\r\nfps: 23,976\r\nCzas trwania : 01:39:24"},
        // A rate and a running time without a picture size (MPEG-4 Visual in MP4).
        {entryWith(25, 0, 0, 5400), ".", "/Filmy/\r\nfps: 25.000\r\nCzas trwania : 01:30:00"},
        {entryWith(25, 720, 0, 5400), ".", "/Filmy/\r\nfps: 25.000\r\nCzas trwania : 01:30:00"},
        {entryWith(25, 0, 576, 5400), ".", "/Filmy/\r\nfps: 25.000\r\nCzas trwania : 01:30:00"},
        // A running time that is not known (a damaged frame count).
        {entryWith(25, 720, 576, 0), ".", "/Filmy/\r\nRozdzielczosc: 720x576\r\nfps: 25.000"},
        {headerRate, ",", "/Filmy/\r\nfps: 25,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryHint(c.entry, c.separator), c.hint) << c.hint;
}

TEST(EntryHint, RateRoundsToFiveSignificantDigitsThenShowsThree) {
    // Rounding happens once, at the coarser of the fifth significant digit and the third decimal.
    // 333333.3 rounds at the tens to 333330. 1.23449 rounds at the third decimal to 1.234, without
    // first becoming 1.2345. 1000000 / 41708 = 23.9762 gives 23.976.
    const std::vector<std::pair<Fps, std::string>> cases = {
        {25.0L, "25.000"},
        {1000000.0L / 41708, "23.976"},
        {1000000.0L / 33367, "29.970"},
        {1000000.0L / 41667, "24.000"}, // 23.99980...
        {119.88L, "119.880"},
        {1000000.0L / 3, "333330.000"}, // 333333.3 to five digits
        {1000000.0L, "1000000.000"},
        {99999.5L, "100000.000"},
        {0.5L, "0.500"},
        {1.23449L, "1.234"},    // rounded once, at the third decimal
        {3906.25L, "3906.300"}, // an exact half goes away from zero
        {0.0004656L, "0.000"},
        {0, "0.000"},
    };
    for (const auto& [fps, text] : cases)
        EXPECT_EQ(fpsText(fps, "."), text) << static_cast<double>(fps);
    // The separator is inserted as given, even when it is more than one byte.
    EXPECT_EQ(fpsText(23.976L, "\xC2\xB7"), "23\xC2\xB7"
                                            "976");
}

TEST(EntryHint, RunningTimeAsHoursMinutesSeconds) {
    EXPECT_EQ(durationText(0), "00:00:00");
    EXPECT_EQ(durationText(59), "00:00:59");
    EXPECT_EQ(durationText(5400), "01:30:00");
    EXPECT_EQ(durationText(36000), "10:00:00");
    // Hours do not wrap at 24: 445445 = 123·3600 + 44·60 + 5.
    EXPECT_EQ(durationText(445445), "123:44:05");
}
