/*
 * Checks the probe and scan commands and the way convert treats limits. probe prints rate, width,
 * height, length and path for each subtitle file, from its movie or its rate header. scan lists
 * the subtitle files in one folder, or in a whole tree with -r, and prints format, state, rate and
 * full path; names are escaped so each file stays one record, or are written raw and ended by NUL
 * with -z. Further tests cover paths too long to reach, movies in newer containers when ffmpeg is
 * installed, and rate headers so extreme that they are ignored.
 */
#include "support/avi_file.h"
#include "support/deep_tree.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

using testing_support::aviBytes;
using testing_support::runCommand;
using testing_support::TempDir;

TEST(CliProbe, PrintsTheMovieDataOfEachSubtitleFile) {
    TempDir dir;
    const std::string film = dir.write("Film.txt", "[1][2]x").string();
    // The expected 23.976216 is 1000000/41708; 143000/23.976216 is about 5964.3, which is printed
    // as 5964. The movie's upper-case extension still matches Film.txt.
    dir.write("Film.AVI", aviBytes(41708, 143000, 640, 272));
    // This file has no movie, so its rate comes from the {1}{1} header, and width, height and
    // length are 0.
    const std::string header = dir.write("h.txt", "{1}{1}29.97\n{1}{2}x").string();
    const std::string other = dir.write("notes.txt", "hello").string();
    const std::string missing = (dir.path() / "missing.txt").string();

    const auto result = runCommand(TRELOMAT_CLI, {"probe", film, header, other, missing});
    EXPECT_EQ(result.out,
              "23.976216\t640\t272\t5964\t" + film + "\n29.970000\t0\t0\t0\t" + header + "\n");
    EXPECT_EQ(result.err, "trelomat-cli: " + other + ": not a subtitle file, skipped\n" +
                              "trelomat-cli: " + missing + ": File not found.\n");
    // The missing file causes status 1; the next line shows that a file which probes cleanly gives
    // status 0.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"probe", film}).status, 0);
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"probe"}).status, 2);
}

TEST(CliScan, ListsTheEntriesInTheWindowsOrder) {
    TempDir dir;
    const std::string root = dir.path().string();
    dir.write("b.txt", "[1][2]x");
    dir.write("a.TXT", "{1}{2}x");
    dir.write("a.avi", aviBytes(40000, 25, 1, 1));
    dir.write(".hidden.txt", "1:02:03:x");
    dir.write("sub/\xBF\xF3\xB3w.txt", "{1}{2}x");
    dir.write("notes.txt", "hello");

    const auto flat = runCommand(TRELOMAT_CLI, {"scan", root});
    EXPECT_EQ(flat.status, 0);
    // The hidden TMPlayer file is listed and marked disabled, and notes.txt is not listed at all.
    // a.TXT gets 25 fps from a.avi (1000000/40000), and b.txt, with no movie, gets 0.
    EXPECT_EQ(flat.out, "/TMP/\tdisabled\t0.000000\t" + root + "/.hidden.txt\n" +
                            "/mDVD/\tok\t25.000000\t" + root + "/a.TXT\n" +
                            "/MPL2/\tok\t0.000000\t" + root + "/b.txt\n");
    const auto deep = runCommand(TRELOMAT_CLI, {"scan", "-r", root});
    // With -r the subfolder's file is added after the top level's files.
    EXPECT_EQ(deep.out, flat.out + "/mDVD/\tok\t0.000000\t" + root + "/sub/\xBF\xF3\xB3w.txt\n");
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"scan", "--recursive", root}).out, deep.out);
    // A relative DIR still gives full paths, as the window's list has them.
    const auto relative = std::filesystem::relative(dir.path(), std::filesystem::current_path());
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"scan", "-r", relative.string() + "/."}).out, deep.out);

    const auto missing = runCommand(TRELOMAT_CLI, {"scan", root + "/nowhere"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "trelomat-cli: " + root + "/nowhere: File not found.\n");
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"scan"}).status, 2);
    // scan takes exactly one DIR, so a second one is a usage error.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"scan", root, root}).status, 2);
}

TEST(CliScan, AFileIsNoDirectory) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "{1}{2}x").string();
    const auto result = runCommand(TRELOMAT_CLI, {"scan", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "trelomat-cli: " + file +
                  ": not a directory; scan needs a DIR (detect and probe take files)\n");
}

TEST(CliScan, NamesWithNewlinesTabsOrBackslashesKeepOneRecordEach) {
    TempDir dir;
    const std::string root = dir.path().string();
    dir.write("a\nb.txt", "{1}{2}x");
    dir.write("c\td\\n.txt", "{1}{2}x");
    const auto escaped = runCommand(TRELOMAT_CLI, {"scan", root});
    EXPECT_EQ(escaped.status, 0);
    // A newline becomes \n, a tab becomes \t and a backslash is doubled. So the name
    // "c<TAB>d\n.txt" comes out as c\td\\n.txt, which can be told apart from an escaped newline.
    EXPECT_EQ(escaped.out, "/mDVD/\tok\t0.000000\t" + root + "/a\\nb.txt\n" +
                               "/mDVD/\tok\t0.000000\t" + root + "/c\\td\\\\n.txt\n");
    const auto nulEnded = runCommand(TRELOMAT_CLI, {"scan", "-z", root});
    EXPECT_EQ(nulEnded.status, 0);
    // With -z, names are written byte for byte and each record ends in NUL instead of a newline.
    EXPECT_EQ(nulEnded.out, "/mDVD/\tok\t0.000000\t" + root + "/a\nb.txt" + '\0' +
                                "/mDVD/\tok\t0.000000\t" + root + "/c\td\\n.txt" + '\0');
}

// Files deeper than a path can name are reported, and the command fails, for scan and convert.
TEST(CliScan, ReportsWhatLiesTooDeepToReach) {
    TempDir dir;
    const std::string root = dir.path().string();
    dir.write("a.txt", "{1}{2}a");
    const testing_support::DeepTree tree(dir.path(), "{1}{2}deep");
    const std::string reported =
        "trelomat-cli: " + tree.longName() +
        ": path too long to reach, skipped\ntrelomat-cli: " + tree.firstUnreachable() +
        ": path too long to reach, skipped\n";

    const auto scan = runCommand(TRELOMAT_CLI, {"scan", "-r", root});
    // Only the reachable a.txt is listed; the two unreachable paths go to stderr and make the
    // status 1.
    EXPECT_EQ(scan.out, "/mDVD/\tok\t0.000000\t" + root + "/a.txt\n");
    EXPECT_EQ(scan.err, reported);
    EXPECT_EQ(scan.status, 1);
    // Without -r the deep tree is not entered, so nothing is reported.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"scan", root}).status, 0);

    const auto convert = runCommand(TRELOMAT_CLI, {"convert", "-r", "--to", "mpl2", root});
    EXPECT_EQ(convert.status, 1);
    EXPECT_NE(convert.err.find(reported), std::string::npos) << convert.err;
    // a.txt was converted to MPL2, so it now begins with '[' even though the run failed.
    EXPECT_EQ(testing_support::readBytes(dir.path() / "a.txt").front(), '[') << "the rest is done";
}

TEST(CliProbe, ReadsMoviesInTheNewerContainers) {
    if (runCommand("/bin/sh", {"-c", "command -v ffmpeg"}).status != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const std::string root = dir.path().string();
    // Makes a 3-second 320x240 clip at 25 fps with ffmpeg's test source, in an upper-case .MKV
    // file next to Film.txt.
    const auto made = runCommand(
        "/bin/sh", {"-c", "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=320x240:rate=25 -t 3 "
                          "-c:v libx264 -preset ultrafast '" +
                              root + "/Film.MKV'"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string film = dir.write("Film.txt", "[1][2]x").string();
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"probe", film}).out,
              "25.000000\t320\t240\t3\t" + film + "\n");
    // The scan finds the movie through the listing it already has.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"scan", root}).out,
              "/MPL2/\tok\t25.000000\t" + film + "\n");
}

TEST(CliConvert, AnAbsurdHeaderRateGivesWayToTheDefault) {
    TempDir dir;
    for (const char* rate : {"0.0000001", "99999999999999999999"}) {
        const std::string file =
            dir.write("h.txt", std::string("{1}{1}") + rate + "\n{25}{50}x\n").string();
        // Both header rates are ignored, so probe prints 0 and the file takes the --fps rate.
        EXPECT_EQ(runCommand(TRELOMAT_CLI, {"probe", file}).out,
                  "0.000000\t0\t0\t0\t" + file + "\n");
        EXPECT_EQ(runCommand(TRELOMAT_CLI, {"convert", "--to", "mpl2", "--fps", "25", file}).status,
                  0);
        // The converted file declares the rate it was converted at.
        EXPECT_EQ(testing_support::readBytes(file), "[0][0]25.000\r\n[10][20]x\r\n");
    }
}
