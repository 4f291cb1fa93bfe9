#include "core/detection.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::TempDir;

namespace {

// The result as the file list's label and the command line show it; "" for no subtitle file.
std::string shown(const std::optional<SubtitleFormat>& format) {
    return format ? std::string(detectionText(*format)) : "";
}

} // namespace

TEST(Detection, FirstLineDecides) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{1}{50}Tekst\n", "/mDVD/"},
        {"[0][25]Tekst\n", "/MPL2/"},
        {"00:01:02:Tekst\n", "/TMP/"},
        {"0:01:02:Tekst\n", "/TMP/"},
        {"{1}", "/mDVD/"},
        {"{12", "/mDVD/"},
        {"[5]", "/MPL2/"},
        {"12:", "/TMP/"},
        {"1:2", "/TMP/"},
        {"{}", ""},
        {"[]", ""},
        {"{a}{1}", ""},
        {"[1}", ""},
        {"123", ""},
        {"1::", ""},
        {" {1}{2}x", ""},
        // A UTF-8 byte-order mark is passed over, at the start of the file only.
        {"\xEF\xBB\xBF{1}{2}x", "/mDVD/"},
        {"\xEF\xBB\xBF[1][2]x\r\n", "/MPL2/"},
        {"\xEF\xBB\xBF"
         "1:02:03:x",
         "/TMP/"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF"
         "abc",
         ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{1}{2}x", ""},
        {"\xEF\xBB{1}{2}x", ""},
        {"\xEF\r\xBB\xBF{1}{2}x", ""},
        {"", ""},
        {"\n{1}{2}x\n", ""},
        {"{1}{2}x\r\n[1][2]y\nrubbish", "/mDVD/"},
        {"{1}{2}x\r\n", "/mDVD/"},
        // A CR in a line of a file with LF line ends is dropped; in a file with no LF at all,
        // each CR ends a line.
        {"{1\r}\n", "/mDVD/"},
        {"{1\r}", ""},
        {"{\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r"
         "\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r12\n",
         "/mDVD/"},
        {"{\r\r12", ""},
        {"{1}{2}x\r{3}{4}y\r", "/mDVD/"},
        {"{1\n}", ""},
        {"1\x1a:", ""},
    };
    TempDir dir;
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(shown(Czynapisy(dir.write("f.txt", bytes))), expected)
            << "first bytes '" << bytes << "'";
}

TEST(Detection, WhatCannotBeOpenedIsNoSubtitleFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.txt");
    EXPECT_EQ(shown(Czynapisy(dir.path() / "folder.txt")), "");
    EXPECT_EQ(shown(Czynapisy(dir.path() / "missing.txt")), "");

    // A FIFO would block an ordinary open; detection must return at once.
    const auto fifo = dir.path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(shown(Czynapisy(fifo)), "");

    if (::geteuid() != 0) { // root reads anything
        const auto locked = dir.write("locked.txt", "{1}{2}x");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_EQ(shown(Czynapisy(locked)), "");
    }
}

// The tag of a detected file is what the format choice lists and, between slashes, what the
// file's label shows.
TEST(Detection, NamesEachFormat) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{1}{50}Tekst", "mDVD"},
        {"[1][50]Tekst", "MPL2"},
        {"00:01:02:Tekst", "TMP"},
    };
    TempDir dir;
    for (const auto& [firstLine, tag] : cases) {
        const auto format = Czynapisy(dir.write("f.txt", firstLine + "\r\n"));
        ASSERT_TRUE(format) << firstLine;
        EXPECT_EQ(formatTag(*format), tag);
        EXPECT_EQ(detectionText(*format), "/" + tag + "/");
        EXPECT_EQ(formatOfFirstLine(firstLine), format);
    }
    // Fewer than three characters show no format.
    EXPECT_EQ(formatOfFirstLine("{1"), std::nullopt);
}

TEST(Detection, FollowsSymbolicLinksToFiles) {
    TempDir dir;
    const auto target = dir.write("real.txt", "[1][2]x");
    std::filesystem::create_symlink(target, dir.path() / "link.txt");
    EXPECT_EQ(shown(Czynapisy(dir.path() / "link.txt")), "/MPL2/");
}

TEST(Detection, AHeaderRateCountsOnlyFromOneToAThousand) {
    const std::vector<std::pair<std::string, std::optional<Fps>>> cases = {
        {"{1}{1}25\n", 25.0L},
        {"\xEF\xBB\xBF{1}{1}23.976\r\n{1}{2}x", 23.976L},
        {"{1}{1}1\n", 1.0L},
        {"{1}{1}1000\n", 1000.0L},
        {"{1}{1}999999999999999999999999\n", std::nullopt},
        {"{1}{1}1000.001\n", std::nullopt},
        {"{1}{1}0.0000001\n", std::nullopt},
        {"{1}{1}0,999\n", std::nullopt},
        {"{1}{1}0\n", std::nullopt},
        // MPL2 declares its rate as "[0][0]R", within the same bounds.
        {"[0][0]25.000\n[10][30]Ala\n", 25.0L},
        {"\xEF\xBB\xBF[0][0]29,97\r\n[1][2]x", 29.97L},
        {"[0][0]1000.001\n", std::nullopt},
        {"[0][0]0\n", std::nullopt},
        {"[1][1]25\n", std::nullopt},
        {"[0][0]25 fps\n", std::nullopt},
        // In a file of CR line ends the header is the first line up to its CR.
        {"[0][0]25.000\r[10][30]Ala\r", 25.0L},
        {"{1}{1}25.000\r{25}{75}Ala\r", 25.0L},
        {"[0][0]25.000\r[10][30]Ala\r\n", std::nullopt},
        {"[0][0]25.\r000\n", 25.0L},
    };
    TempDir dir;
    for (const auto& [bytes, rate] : cases)
        EXPECT_EQ(detectFile(dir.write("f.txt", bytes)).headerFps, rate) << bytes;
}
