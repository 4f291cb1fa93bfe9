/*
 * Checks convert --to srt and the --encoding option by running the built tool on temporary files.
 * SubRip output goes to a new NAME.srt beside each source, and the source stays byte for byte as
 * it was. An existing .srt stops that file, and the others are still written. With --backup the
 * existing .srt is kept as .srt.bak and replaced. A dry run prints a unified diff against the .srt
 * there now and writes nothing. The encoding test checks that --encoding takes only utf-8 or
 * utf-8-bom and re-encodes files, UTF-16 ones included, in UTF-8.
 */
#include "core/text_encoding.h"
#include "support/run_command.h"
#include "support/subrip_check.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

using testing_support::expectFfmpegReadsSame;
using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

TEST(CliSubRip, WritesFileSrtBesideEachFileAndKeepsAnExistingOne) {
    TempDir dir;
    const std::string root = dir.path().string();
    dir.write("a.txt", "{1}{1}25\r\n{25}{50}Ala ,ma|kota\r\n{75}{}/Ola\r\n");
    dir.write("b.txt", "[10][20]Pierwsza\n[30][]Druga\n");
    dir.write("c.txt", "00:00:01:Tak\n00:00:02:Nie\n");
    dir.write("c.srt", "stary\n");

    // The folder is converted as a whole, so a.txt, b.txt and c.txt all go to SubRip in the same
    // run.
    const auto run = runCommand(TRELOMAT_CLI, {"convert", "--to", "srt", root});
    // Status 1 comes from c.txt alone; a.srt and b.srt are still written below.
    EXPECT_EQ(run.status, 1) << "one file failed";
    EXPECT_NE(run.err.find("trelomat-cli: " + root + "/c.txt: c.srt exists.\n"), std::string::npos)
        << run.err;
    // a.txt's header sets 25 fps: frames 25 and 50 are 1 s and 2 s, and "|" splits a line in two.
    // The empty end of frame 75 (3 s) becomes 8 s, five seconds on, and the leading "/" becomes an
    // italic tag.
    EXPECT_EQ(readBytes(dir.path() / "a.srt"),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\nAla, ma\r\nkota\r\n\r\n"
              "2\r\n00:00:03,000 --> 00:00:08,000\r\n<i>Ola</i>\r\n\r\n");
    // MPL2 tenths [10][20] are 1 s to 2 s; [30][] with no end is given the same five seconds, 3 s
    // to 8 s.
    EXPECT_EQ(readBytes(dir.path() / "b.srt"),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\nPierwsza\r\n\r\n"
              "2\r\n00:00:03,000 --> 00:00:08,000\r\nDruga\r\n\r\n");
    // The corrections reach only the .srt ("Ala, ma"); the source keeps its " ," and its bytes.
    EXPECT_EQ(readBytes(dir.path() / "a.txt"),
              "{1}{1}25\r\n{25}{50}Ala ,ma|kota\r\n{75}{}/Ola\r\n");
    EXPECT_EQ(readBytes(dir.path() / "c.srt"), "stary\n");
    expectFfmpegReadsSame(dir.path() / "a.srt");
    expectFfmpegReadsSame(dir.path() / "b.srt");

    // The dry run shows the SubRip file against the one there now.
    const auto dry = runCommand(
        TRELOMAT_CLI, {"convert", "--to", "srt", "--backup", "--dry-run", root + "/c.txt"});
    // The dry run succeeds although c.srt exists and --backup is given, and it leaves c.srt
    // unchanged.
    EXPECT_EQ(dry.status, 0) << dry.err;
    const std::string srt = root + "/c.srt";
    // One old line against eight new ones. A TMPlayer line without an end runs to the next line's
    // start (1 s to 2 s), and the last runs five seconds (2 s to 7 s).
    EXPECT_EQ(dry.out, "--- " + srt + "\n+++ " + srt +
                           "\n@@ -1 +1,8 @@\n-stary\n"
                           "+1\n+00:00:01,000 --> 00:00:02,000\n+Tak\n+\n"
                           "+2\n+00:00:02,000 --> 00:00:07,000\n+Nie\n+\n");
    EXPECT_EQ(readBytes(dir.path() / "c.srt"), "stary\n");

    // With --backup the existing c.srt no longer stops the run: it becomes c.srt.bak.
    EXPECT_EQ(
        runCommand(TRELOMAT_CLI, {"convert", "--to", "srt", "--backup", root + "/c.txt"}).status,
        0);
    EXPECT_EQ(readBytes(dir.path() / "c.srt.bak"), "stary\n");
    expectFfmpegReadsSame(dir.path() / "c.srt");
    // Nothing else is left in the folder, such as a temporary file.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.srt", "a.txt", "b.srt", "b.txt",
                                                             "c.srt", "c.srt.bak", "c.txt"}));
}

TEST(CliSubRip, EncodingOption) {
    TempDir dir;
    // The two bytes after the times are not valid UTF-8, so the file is read in another encoding.
    const fs::path windows = dir.write("w.txt", "{1}{2}\xB9\x9C\n");
    // With true, encodeUtf16 gives a file that starts with a byte order mark, as the later check
    // of its mark shows.
    const fs::path wide = dir.write("u.txt", trelomat::encodeUtf16("{1}{2}\xC4\x85\n", true));
    // detect sees the MicroDVD times through the UTF-16 encoding.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"detect", wide.string()}).out,
              "/mDVD/\t" + wide.string() + "\n");

    const auto bad =
        runCommand(TRELOMAT_CLI, {"convert", "--encoding", "cp1250", windows.string()});
    // An encoding other than the two accepted names is a usage error, and the file stays as it
    // was.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--encoding needs utf-8 or utf-8-bom"), std::string::npos) << bad.err;
    EXPECT_EQ(readBytes(windows), "{1}{2}\xB9\x9C\n");

    // The dry run shows a UTF-16 file's diff in UTF-8.
    const auto dry = runCommand(
        TRELOMAT_CLI, {"convert", "--to", "mpl2", "--fps", "25", "--dry-run", wide.string()});
    // At 25 fps frame 1 is 0.04 s, written as 0 tenths, and frame 2 is 0.08 s, written as 1 tenth.
    // The diff text is in UTF-8 although the file is UTF-16.
    EXPECT_EQ(dry.out, "--- " + wide.string() + "\n+++ " + wide.string() +
                           "\n@@ -1 +1 @@\n-{1}{2}\xC4\x85\n+[0][1]\xC4\x85\n");

    EXPECT_EQ(
        runCommand(TRELOMAT_CLI, {"convert", "--encoding", "utf-8", dir.path().string()}).status,
        0);
    // --encoding utf-8 on the folder re-encodes the non-UTF-8 file in UTF-8 without a mark, with
    // CR LF ends.
    EXPECT_EQ(readBytes(windows), "{1}{2}\xC4\x85\xC5\x9B\r\n");
    EXPECT_EQ(readBytes(wide), "\xEF\xBB\xBF{1}{2}\xC4\x85\r\n") << "its mark kept, in UTF-8";

    EXPECT_EQ(
        runCommand(TRELOMAT_CLI, {"convert", "--encoding=utf-8-bom", windows.string()}).status, 0);
    // utf-8-bom adds a mark to a file that had none.
    EXPECT_EQ(readBytes(windows), "\xEF\xBB\xBF{1}{2}\xC4\x85\xC5\x9B\r\n");
}
