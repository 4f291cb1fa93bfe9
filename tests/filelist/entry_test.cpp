/*
 * Tests addSubtitleFile. It appends one plik only for an existing file that is detected as
 * subtitles. The entry takes its rate and movie data from a movie with the same stem beside it.
 * When that movie gives no usable rate, it uses a MicroDVD or MPL2 frame-rate header instead.
 * Attribute bits for read-only, hidden, system or volume-label files leave the entry listed but
 * disabled.
 */
#include "filelist/entry.h"
#include "support/avi_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace trelomat;
using testing_support::aviBytes;
using testing_support::TempDir;

TEST(AddSubtitleFile, AddsSubtitleFilesOnly) {
    TempDir dir;
    const std::string film = dir.write("Film.txt", "[1][2]x\n").string();
    // The assertions below expect 25 fps and 5400 s from these arguments: 1000000 / 40000 = 25,
    // and 135000 frames / 25 = 5400 seconds.
    dir.write("Film.avi", aviBytes(40000, 135000, 720, 576));
    const std::string other = dir.write("notes.txt", "hello\n").string();

    std::vector<plik> entries;
    // A file that is not subtitles and a file that does not exist both return false and leave the
    // vector untouched.
    EXPECT_FALSE(addSubtitleFile(entries, other, 0));
    EXPECT_FALSE(addSubtitleFile(entries, (dir.path() / "missing.txt").string(), 0));
    EXPECT_TRUE(entries.empty());

    ASSERT_TRUE(addSubtitleFile(entries, film, 0));
    ASSERT_EQ(entries.size(), 1u);
    const plik& entry = entries[0];
    EXPECT_EQ(entry.nazwa, "Film.txt");
    EXPECT_EQ(entry.katalog, dir.path().string() + "/");
    EXPECT_EQ(entry.sciezka(), film);
    EXPECT_EQ(entry.znacznik, SubtitleFormat::Mpl2);
    EXPECT_EQ(entry.fpsFilmu, 25.0L);
    EXPECT_EQ(entry.film.width, 720);
    EXPECT_EQ(entry.film.seconds, 5400);
    EXPECT_TRUE(entry.wlaczony);
    EXPECT_FALSE(entry.zaznaczony);
}

TEST(AddSubtitleFile, DisablesReadOnlyHiddenAndSystemFiles) {
    TempDir dir;
    const std::string path = dir.write("a.txt", "{1}{2}x").string();
    // Each of these bits alone disables the entry. The directory bit combined with 32, checked
    // after the loop, does not.
    for (const unsigned bits : {kReadOnly, kHidden, kSystem, kVolumeLabel}) {
        std::vector<plik> entries;
        ASSERT_TRUE(addSubtitleFile(entries, path, bits));
        EXPECT_FALSE(entries[0].wlaczony) << bits;
    }
    std::vector<plik> entries;
    ASSERT_TRUE(addSubtitleFile(entries, path, kDirectory | 32));
    EXPECT_TRUE(entries[0].wlaczony);
}

TEST(AddSubtitleFile, AMicroDvdHeaderGivesTheRateWhenNoMovieDoes) {
    struct Case {
        std::string bytes;
        bool withMovie;
        Fps fps;
    };
    // Only a first line of exactly {1}{1} or [0][0] followed by a bare number counts, with a dot
    // or comma decimal. A leading UTF-8 byte-order mark is skipped, and a line ending in LF, CRLF
    // or CR all work. A rate that is out of range gives 0, which means unknown.
    const std::vector<Case> cases = {
        {"{1}{1}23.976\r\n{10}{20}x\r\n", false, 23.976L},
        {"{0}{0}29,97\n", false, 29.97L},
        {"{1}{1}25", false, 25.0L},
        {"{1}{1}23.976\n", true, 20.0L}, // the movie's own rate wins
        {"{1}{1}Napisy\n", false, 0},    // a text, not a rate
        {"{1}{2}23.976\n", false, 0},    // not a header prefix
        {"[1][1]23.976\n", false, 0},    // not MPL2's header prefix
        {"[0][0]25.000\n[10][30]x\n", false, 25.0L},
        {"[0][0]25.000\r[10][30]x\r", false, 25.0L},
        {"[0][0]25.000\n", true, 20.0L},
        {"{1}{1}23.976 fps\n", false, 0},
        {"\xEF\xBB\xBF{1}{1}25\r\n", false, 25.0L},
        // Rates that would wreck every timing count as unknown.
        {"{1}{1}99999999999999999999\n", false, 0},
        {"{1}{1}0.0000001\n", false, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write("f.txt", c.bytes).string();
        if (c.withMovie)
            dir.write("f.avi", aviBytes(50000, 10, 1, 1));
        std::vector<plik> entries;
        ASSERT_TRUE(addSubtitleFile(entries, path, 0)) << c.bytes;
        EXPECT_EQ(entries[0].fpsFilmu, c.fps) << c.bytes;
    }
}

TEST(AddSubtitleFile, AMovieWithAnAbsurdRateGivesWayToTheHeader) {
    TempDir dir;
    const std::string path = dir.write("f.txt", "{1}{1}25\n{10}{20}x\n").string();
    dir.write("f.avi", aviBytes(1, 10, 1, 1)); // a microsecond per frame
    std::vector<plik> entries;
    ASSERT_TRUE(addSubtitleFile(entries, path, 0));
    EXPECT_EQ(entries[0].fpsFilmu, 25.0L);
    // The implausible movie is dropped as a whole, so its picture width is not kept either.
    EXPECT_EQ(entries[0].film.width, 0);
}
