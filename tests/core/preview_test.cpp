/*
 * Tests previewFile, which puts a file through the run's conversion and corrections but returns a
 * unified diff and a count of changed lines instead of writing anything. Each case compares the
 * diff with hunks built from keptLines and context. It also checks that the file and its folder
 * are left byte for byte as they were, even with backups on. Further tests check that previewFile
 * refuses the paths and settings a run refuses. Passing a FailingFileSystem lets a test make a
 * read fail.
 */
#include "core/conversion_run.h"
#include "core/preview.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace trelomat;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::readBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// "[N][N]xN\n" for each N from `from` to `to`: lines the corrections leave as they are.
std::string keptLines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text +=
            "[" + std::to_string(i) + "][" + std::to_string(i) + "]x" + std::to_string(i) + "\n";
    return text;
}

// The same lines as keptLines, each with the leading space that diff -u puts before an unchanged
// line.
std::string context(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text +=
            " [" + std::to_string(i) + "][" + std::to_string(i) + "]x" + std::to_string(i) + "\n";
    return text;
}

} // namespace

// The hunks of the diff: three lines of context, changes at most six kept lines apart share a
// hunk, a dropped empty line is a removed line, ranges as diff -u writes them.
TEST(PreviewTest, HunksOfTheDiff) {
    const struct {
        const char* name;
        std::string before;
        std::string hunks;
        // In every case this equals the number of '-' lines; added lines are not counted, so three
        // removed and two added lines give 3.
        size_t changed;
    } cases[] = {
        {"no change", keptLines(1, 5), "", 0},
        {"a change amid kept lines", keptLines(1, 5) + "[6][6]a ,b\n" + keptLines(7, 12),
         "@@ -3,7 +3,7 @@\n" + context(3, 5) + "-[6][6]a ,b\n+[6][6]a, b\n" + context(7, 9), 1},
        {"changes six kept lines apart share a hunk",
         keptLines(1, 1) + "\n" + keptLines(3, 8) + "\n" + keptLines(10, 10),
         "@@ -1,10 +1,8 @@\n" + context(1, 1) + "-\n" + context(3, 8) + "-\n" + context(10, 10), 2},
        {"changes seven kept lines apart get a hunk each",
         keptLines(1, 1) + "\n" + keptLines(3, 9) + "\n" + keptLines(11, 11),
         "@@ -1,5 +1,4 @@\n" + context(1, 1) + "-\n" + context(3, 5) + "@@ -7,5 +6,4 @@\n" +
             context(7, 9) + "-\n" + context(11, 11),
         2},
        {"a run of changes: removed lines first, then added ones",
         "[1][1]a ,b\n\n[3][3]c ,d\n[4][4]x4\n",
         "@@ -1,4 +1,3 @@\n-[1][1]a ,b\n-\n-[3][3]c ,d\n+[1][1]a, b\n+[3][3]c, d\n" + context(4, 4),
         3},
        {"one line each", "[1][1]a ,b\n", "@@ -1 +1 @@\n-[1][1]a ,b\n+[1][1]a, b\n", 1},
        {"only empty lines after the first: they go", "[1][1]x1\n\n\r\n\n",
         "@@ -1,4 +1 @@\n" + context(1, 1) + "-\n-\n-\n", 3},
        {"lines ending in CR alone are lines", "[1][1]a ,b\r[2][2]x2\r",
         "@@ -1,2 +1,2 @@\n-[1][1]a ,b\n+[1][1]a, b\n" + context(2, 2), 1},
        {"lines are shown without CR", "[1][1]a\r\n[2][2]b ,c\r\n",
         "@@ -1,2 +1,2 @@\n [1][1]a\n-[2][2]b ,c\n+[2][2]b, c\n", 1},
        {"only the line ends change", "[1][1]a\n[2][2]b", "", 0},
        {"a byte-order mark stays and is not shown", "\xEF\xBB\xBF[1][1]a ,b\n",
         "@@ -1 +1 @@\n-[1][1]a ,b\n+[1][1]a, b\n", 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.write("a.txt", c.before);
        // The second field is the movie's frame rate. 0 gives none, so the rate in RunOptions
        // applies.
        const FilePreview preview = previewFile({path.string(), 0}, RunOptions{});
        const std::string header = "--- " + path.string() + "\n+++ " + path.string() + "\n";
        EXPECT_EQ(preview.diff, c.hunks.empty() ? "" : header + c.hunks) << c.name;
        EXPECT_EQ(preview.changedLines, c.changed) << c.name;
        EXPECT_EQ(readBytes(path), c.before) << c.name;
        // The folder still holds only the file, so a preview leaves no output or temporary file
        // behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << c.name;
    }
}

TEST(PreviewTest, ShowsTheConversionAndTheBackupLeavesNoTrace) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[10][20]Ala\n");
    RunOptions options;
    options.format = SubtitleFormat::MicroDvd;
    options.fps = 25;
    options.backup = true;
    const FilePreview preview = previewFile({path.string(), 0}, options);
    // [10][20] at 25 fps: 10 tenths = 1 s × 25 = 25 frames, and 20 gives 50. At the movie's 20 fps
    // the same times give {20}{40}.
    EXPECT_NE(preview.diff.find("-[10][20]Ala\n+{25}{50}Ala\n"), std::string::npos);
    // The movie's rate comes before the default one.
    EXPECT_NE(previewFile({path.string(), 20}, options).diff.find("+{20}{40}Ala\n"),
              std::string::npos);
    // backup = true still makes no backup file when only previewing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(PreviewTest, AQuotedNameWhenTheNameWouldBendTheHeader) {
    TempDir dir;
    const auto path = dir.write("a\tb\"c.txt", "[1][1]x1\n\n");
    // The tab and the quote in the name are escaped as \t and \" inside double quotes, so each
    // header stays one line.
    const std::string quoted = "\"" + dir.path().string() + "/a\\tb\\\"c.txt\"";
    EXPECT_EQ(previewFile({path.string(), 0}, RunOptions{}).diff,
              "--- " + quoted + "\n+++ " + quoted + "\n@@ -1,2 +1 @@\n" + context(1, 1) + "-\n");
}

TEST(PreviewTest, RefusesWhatTheRunRefuses) {
    TempDir dir;
    const auto readOnly = dir.write("ro.txt", "\n");
    // A file the user may only read is refused, as a folder and a device are, with "File access
    // denied".
    fs::permissions(readOnly, fs::perms::owner_read);
    fs::create_directory(dir.path() / "folder.txt");
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {(dir.path() / "missing.txt").string(), "File not found"},
        {readOnly.string(), "File access denied"},
        {(dir.path() / "folder.txt").string(), "File access denied"},
        {"/dev/null", "File access denied"},
    };
    for (const auto& c : cases) {
        try {
            previewFile({c.path, 0}, RunOptions{});
            ADD_FAILURE() << c.path;
        } catch (const IoError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.path;
        }
    }

    const auto file = dir.write("a.txt", "[1][2]x\n");
    RunOptions noRate;
    noRate.format = SubtitleFormat::MicroDvd;
    noRate.fps = std::nullopt;
    // Converting to MicroDVD needs a rate. With neither the movie's nor a default one it throws
    // std::invalid_argument rather than an IoError.
    EXPECT_THROW(previewFile({file.string(), 0}, noRate), std::invalid_argument);
    EXPECT_NO_THROW(previewFile({file.string(), 25}, noRate));

    FailingFileSystem failing;
    // The first read fails with EIO, whose message keeps its number.
    failing.failAt(Call::read, 0, EIO);
    try {
        previewFile({file.string(), 0}, RunOptions{}, failing);
        ADD_FAILURE() << "a failed read";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "I/O error 5");
    }
}

TEST(PreviewTest, FollowsALinkAndNamesItAsGiven) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][1]x1\n\n");
    const auto link = dir.path() / "link.txt";
    fs::create_symlink(path, link);
    const std::string diff = previewFile({link.string(), 0}, RunOptions{}).diff;
    // The header names the link as given, while the diff is built from the target's lines.
    EXPECT_EQ(diff.substr(0, diff.find('\n')), "--- " + link.string());
}
