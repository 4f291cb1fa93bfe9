/*
 * Tests the SubRip writer end to end. Each case writes a source into a fresh temporary directory,
 * runs convertFiles through run, and reads the .srt that appears beside the source. FFmpeg also
 * reads that file back through expectFfmpegReadsSame. run collects one failure message per job
 * index, so a test can check what was written and which job failed, and with which text. Other
 * tests cover name derivation, tag translation by subRipText, shift and retime in milliseconds,
 * what happens to an existing .srt with and without backup, preview diffs, and placing the file
 * through a FailingFileSystem.
 */
#include "core/conversion_run.h"
#include "core/preview.h"
#include "core/retiming.h"
#include "core/text_encoding.h"
#include "subrip.h"
#include "support/failing_file_system.h"
#include "support/subrip_check.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace trelomat;
using testing_support::expectFfmpegReadsSame;
using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A SubRip run at 25 fps. With backup set, an existing .srt is moved to .srt.bak instead of
// failing the job, as AnExistingSubRipFileIsNeverLost shows.
RunOptions toSubRip(bool backup = false) {
    RunOptions options;
    options.format = SubtitleFormat::SubRip;
    options.fps = 25;
    options.backup = backup;
    return options;
}

// Runs the jobs and gives each one's failure message, empty for none.
std::vector<std::string> run(const std::vector<RunJob>& jobs, const RunOptions& options,
                             FileSystem& fs = FileSystem::real()) {
    // One slot per job, so a job that never reaches the failed callback keeps an empty string. The
    // callback stores the message under the job index it is given.
    std::vector<std::string> failures(jobs.size());
    convertFiles(jobs, options,
                 {.failed =
                      [&](size_t job, const IoError& error) {
                          failures[job] = error.what();
                          return true;
                      },
                  .progress = [](size_t, size_t) {}},
                 fs);
    return failures;
}

// The SubRip file made of `source`, read back by FFmpeg too.
std::string subRipOf(const std::string& source, const RunOptions& options, Fps movie = 0) {
    // A new TempDir per call means no Film.srt exists beforehand. The output name follows
    // subRipName, so Film.txt gives Film.srt.
    TempDir dir;
    const fs::path file = dir.write("Film.txt", source);
    const auto failures = run({{file.string(), movie}}, options);
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(readBytes(file), source) << "the source stays as it is";
    const fs::path srt = dir.path() / "Film.srt";
    // A case that writes nothing then fails as a readable "(none)" mismatch rather than a read of
    // a missing file.
    if (!fs::exists(srt))
        return "(none)";
    expectFfmpegReadsSame(srt);
    return readBytes(srt);
}

} // namespace

// Only the text after the last dot is replaced, and a name without one gets .srt appended. A
// single leading dot counts as no extension, so ".ukryty" becomes ".ukryty.srt".
TEST(SubRipTest, NameReplacesTheLastExtension) {
    EXPECT_EQ(subRipName("Film.txt"), "Film.srt");
    EXPECT_EQ(subRipName("a.sub"), "a.srt");
    EXPECT_EQ(subRipName("Film.PL.txt"), "Film.PL.srt");
    EXPECT_EQ(subRipName("bez"), "bez.srt");
    EXPECT_EQ(subRipName(".ukryty"), ".ukryty.srt");
}

TEST(SubRipTest, TimesOfEachFormat) {
    struct Case {
        std::string name;
        std::string source;
        Fps movie;
        std::string srt;
    };
    // Worked numbers: at 25 fps frame 25 is 1 s, while the header "{1}{1}10" gives 10 fps, so
    // frame 25 is 2.5 s. At 23.976, frame 36 is 1501.50 ms and is written 1502, and frame 91 is
    // 3795.45 ms and is written 3795. At 400 fps the odd frames 1, 3, 5 and 7 are exact halves:
    // 2.5, 7.5, 12.5 and 17.5 ms become 2, 8, 12 and 18. In the open-end case "{50}{0}" runs to
    // the next start at 16 s, but only up to 5 s, so it ends at 7 s.
    const std::vector<Case> cases = {
        {"MicroDVD at the default rate, header line no subtitle, CR LF, numbered from 1",
         "{1}{1}25.000\n{25}{50}Ala\n{75}{100}Ola\n", 0,
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nAla\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:04,000\r\nOla\r\n\r\n"},
        {"the header's rate", "{1}{1}10\n{25}{50}Ala\n", 0,
         "1\r\n00:00:02,500 --> 00:00:05,000\r\nAla\r\n\r\n"},
        {"the movie's rate; milliseconds as the core converts frames", "{36}{91}Ala\n", 23.976L,
         "1\r\n00:00:01,502 --> 00:00:03,795\r\nAla\r\n\r\n"},
        {"an exact half goes to the even millisecond", "{1}{3}Ala\n{5}{7}Ola\n", 400,
         "1\r\n00:00:00,002 --> 00:00:00,008\r\nAla\r\n\r\n"
         "2\r\n00:00:00,012 --> 00:00:00,018\r\nOla\r\n\r\n"},
        {"MPL2 tenths", "[15][38]Ala\n", 0, "1\r\n00:00:01,500 --> 00:00:03,800\r\nAla\r\n\r\n"},
        {"TMPlayer seconds, open ends", "0:00:01:Ala\n00:00:03:Ola\n01:02:03:Ela\n", 0,
         "1\r\n00:00:01,000 --> 00:00:03,000\r\nAla\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:08,000\r\nOla\r\n\r\n"
         "3\r\n01:02:03,000 --> 01:02:08,000\r\nEla\r\n\r\n"},
        {"empty end groups and ends before the start are open, at most 5 s",
         "{0}{}Ala\n{50}{0}Ola\n{400}{}Ela\n", 0,
         "1\r\n00:00:00,000 --> 00:00:02,000\r\nAla\r\n\r\n"
         "2\r\n00:00:02,000 --> 00:00:07,000\r\nOla\r\n\r\n"
         "3\r\n00:00:16,000 --> 00:00:21,000\r\nEla\r\n\r\n"},
        {"an end past the next start is cut to it", "[0][100]Ala\n[20][30]Ola\n", 0,
         "1\r\n00:00:00,000 --> 00:00:02,000\r\nAla\r\n\r\n"
         "2\r\n00:00:02,000 --> 00:00:03,000\r\nOla\r\n\r\n"},
        {"lines with empty text and empty lines are dropped",
         "[0][10]\n\n[10][20]  \n[20][30]Ala\n", 0,
         "1\r\n00:00:02,000 --> 00:00:03,000\r\nAla\r\n\r\n"},
        {"more hour digits when needed", "[3600000][3600010]Ala\n", 0,
         "1\r\n100:00:00,000 --> 100:00:01,000\r\nAla\r\n\r\n"},
        {"| is a new line, / italic, corrections apply", "[0][10]/Ala ,ma|  kota\n", 0,
         "1\r\n00:00:00,000 --> 00:00:01,000\r\n<i>Ala, ma</i>\r\nkota\r\n\r\n"},
        {"Windows-1250 text in UTF-8", "[0][10]\xB9\x9C\n", 0,
         "1\r\n00:00:00,000 --> 00:00:01,000\r\n\xC4\x85\xC5\x9B\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subRipOf(c.source, toSubRip(), c.movie), c.srt) << c.name;
}

// A shift and a retime move SubRip's times in milliseconds, the retime first; a time that would
// fall below zero becomes zero and an open end stays open.
TEST(SubRipTest, ShiftAndRetimeInMilliseconds) {
    RunOptions options = toSubRip();
    options.retime = parseRetime("25:23.976");
    options.shift = parseShift("-1.5");
    // Retime first, then shift. [10] is 1000 ms, times 25/23.976 gives 1042.7, minus 1500 falls
    // below zero and becomes 0. [20] gives 2085.4, which becomes 585. [100] gives 10427.1, which
    // becomes 8927. The open end of Ola is its new start plus 5 s: 1628 + 5000 = 6628.
    EXPECT_EQ(subRipOf("[10][20]Ala\n[30][]Ola\n[100][110]Ela\n", options),
              "1\r\n00:00:00,000 --> 00:00:00,585\r\nAla\r\n\r\n"
              "2\r\n00:00:01,628 --> 00:00:06,628\r\nOla\r\n\r\n"
              "3\r\n00:00:08,927 --> 00:00:09,970\r\nEla\r\n\r\n");
}

TEST(SubRipTest, KeptTagsBecomeSubRipTags) {
    struct Case {
        std::string text;
        std::string subRip;
    };
    // Lowercase y and c apply to the first text line and uppercase to every line. A $BBGGRR colour
    // is written as #RRGGBB, so $0000FF becomes #FF0000. Size, font and unreadable tags are
    // dropped. A first line left empty once its tag is removed is dropped too, and an unclosed
    // brace stays as plain text.
    const std::vector<Case> cases = {
        {"{y:i}Ala|Ola", "<i>Ala</i>\r\nOla"},
        {"{Y:i}Ala|Ola", "<i>Ala</i>\r\n<i>Ola</i>"},
        {"{y:b}Ala", "<b>Ala</b>"},
        {"{y:u}Ala", "<u>Ala</u>"},
        {"{y:bi}Ala", "<i><b>Ala</b></i>"},
        {"Ala {y:b}ma", "Ala <b>ma</b>"},
        {"{c:$0000FF}Ala|Ola", "<font color=\"#FF0000\">Ala</font>\r\nOla"},
        {"{C:$FF8000}Ala|Ola",
         "<font color=\"#0080FF\">Ala</font>\r\n<font color=\"#0080FF\">Ola</font>"},
        {"/{y:b}Ala", "<i><b>Ala</b></i>"},
        {"{s:20}{f:Arial}Ala{c:zly}", "Ala"},
        {"{y:i}|Ala", "Ala"},
        {"Ala {nie zamkniety", "Ala {nie zamkniety"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subRipText(c.text), c.subRip) << c.text;

    // Through a run whose corrections keep the tags, read back by FFmpeg.
    RunOptions options = toSubRip();
    // All five correction flags off, so the tags reach the writer. The expected output shows the
    // uppercase Y:b on both lines and the lowercase c only on the first.
    options.corrections = {false, false, false, false, false};
    EXPECT_EQ(subRipOf("{0}{25}{Y:b}{c:$00FF00}Ala|Ola\n", options),
              "1\r\n00:00:00,000 --> 00:00:01,000\r\n<b><font color=\"#00FF00\">Ala</font></b>\r\n"
              "<b>Ola</b>\r\n\r\n");
}

TEST(SubRipTest, LineOutsideTheLimitsFailsTheFileNamingItNothingWritten) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{1}{2}Ala\n\n[3][4]Ola\n", "Line 3"},         // MPL2 in a MicroDVD file
        {"[1][2]Ala\n[123]Tekst [muzyka]\n", "Line 2"}, // groups not adjacent
        {"[1][2]Ala\n[1x][2]Ola\n", "Line 2"},
        {"[1][2]Ala\n[1][99999999999]Ola\n", "Line 2"},
        {"[1][2]Ala\n[1]Ola\n", "Line 2"},
        {"00:00:01:Ala\n{1}{2}Ola\n", "Line 2"},
        {"00:00:01:Ala\n00:0a:01:Ola\n", "Line 2"},
    };
    for (const auto& [source, line] : cases) {
        TempDir dir;
        const fs::path file = dir.write("a.txt", source);
        const auto failures = run({{file.string(), 0}}, toSubRip(true));
        EXPECT_TRUE(failures[0].starts_with(line + ":")) << source << failures[0];
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"}) << source;
    }
}

TEST(SubRipTest, AnExistingSubRipFileIsNeverLost) {
    TempDir dir;
    const fs::path source = dir.write("Film.txt", "[0][10]Nowy\n");
    const fs::path old = dir.write("Film.srt", "stary\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(old.c_str(), &before), 0);

    // Without backup an existing .srt fails the job with this exact message, and the old bytes
    // stay.
    EXPECT_EQ(run({{source.string(), 0}}, toSubRip())[0], "Film.srt exists.");
    EXPECT_EQ(readBytes(old), "stary\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Film.srt", "Film.txt"}));

    EXPECT_EQ(run({{source.string(), 0}}, toSubRip(true))[0], "");
    EXPECT_EQ(readBytes(dir.path() / "Film.srt.bak"), "stary\r\n");
    struct stat backup {};
    ASSERT_EQ(::stat((dir.path() / "Film.srt.bak").c_str(), &backup), 0);
    // The same inode shows that the old file was renamed, not copied, before the new Film.srt took
    // its name.
    EXPECT_EQ(backup.st_ino, before.st_ino) << "the backup is the old file itself";
    EXPECT_EQ(readBytes(old), "1\r\n00:00:00,000 --> 00:00:01,000\r\nNowy\r\n\r\n");
    EXPECT_EQ(readBytes(source), "[0][10]Nowy\n");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"Film.srt", "Film.srt.bak", "Film.txt"}));
    expectFfmpegReadsSame(old);
}

TEST(SubRipTest, TwoFilesOfOneRunWithOneSubRipNameTheSecondFails) {
    for (const bool backup : {false, true}) {
        TempDir dir;
        const fs::path first = dir.write("a.txt", "[0][10]Pierwszy\n");
        const fs::path second = dir.write("a.sub", "[0][10]Drugi\n");
        const auto failures = run({{first.string(), 0}, {second.string(), 0}}, toSubRip(backup));
        EXPECT_EQ(failures[0], "");
        // Within one run, the second job's name collides with the file the first job just wrote.
        // It fails even with backup on, so the first job's output is never moved aside.
        EXPECT_EQ(failures[1], "a.srt exists.");
        EXPECT_EQ(readBytes(dir.path() / "a.srt"),
                  "1\r\n00:00:00,000 --> 00:00:01,000\r\nPierwszy\r\n\r\n");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.srt", "a.sub", "a.txt"}));
        expectFfmpegReadsSame(dir.path() / "a.srt");
    }
}

TEST(SubRipTest, WrittenInUtf8WithAMarkOnlyWhenAsked) {
    const std::string event = "1\r\n00:00:00,000 --> 00:00:00,100\r\n\xC4\x85\r\n\r\n";
    // A UTF-16 source gives a SubRip file with no mark under the default encoding. [0][1] is 0 to
    // 100 ms.
    EXPECT_EQ(subRipOf(encodeUtf16("[0][1]\xC4\x85\n", true), toSubRip()), event)
        << "UTF-16 source, no mark";
    RunOptions marked = toSubRip();
    marked.encoding = WrittenEncoding::Utf8WithMark;
    EXPECT_EQ(subRipOf("[0][1]\xC4\x85\n", marked), "\xEF\xBB\xBF" + event);
}

TEST(SubRipTest, PreviewIsADiffAgainstTheExistingFileOrAnEmptyOne) {
    TempDir dir;
    const fs::path source = dir.write("Film.txt", "[0][10]Ala\n[10][20]Ola\n");
    const RunJob job{source.string(), 0};
    const std::string srt = (dir.path() / "Film.srt").string();
    const FilePreview fresh = previewFile(job, toSubRip());
    EXPECT_EQ(fresh.diff, "--- " + srt + "\n+++ " + srt +
                              "\n@@ -0,0 +1,8 @@\n"
                              "+1\n+00:00:00,000 --> 00:00:01,000\n+Ala\n+\n"
                              "+2\n+00:00:01,000 --> 00:00:02,000\n+Ola\n+\n");
    dir.write("Film.srt", "1\r\n00:00:00,000 --> 00:00:01,000\r\nAla\r\n\r\n");
    EXPECT_THROW(previewFile(job, toSubRip()), IoError) << "the run would fail: it exists";
    const FilePreview existing = previewFile(job, toSubRip(true));
    EXPECT_EQ(existing.diff, "--- " + srt + "\n+++ " + srt +
                                 "\n@@ -2,3 +2,7 @@\n"
                                 " 00:00:00,000 --> 00:00:01,000\n Ala\n \n"
                                 "+2\n+00:00:01,000 --> 00:00:02,000\n+Ola\n+\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Film.srt", "Film.txt"}));
}

// On a file system without hard links the name is checked, then taken by a rename; a failed
// write leaves nothing behind.
TEST(SubRipTest, PlacingWithoutHardLinksAndFailures) {
    TempDir dir;
    const fs::path source = dir.write("Film.txt", "[0][10]Ala\n");
    const std::string srt = (dir.path() / "Film.srt").string();
    {
        testing_support::FailingFileSystem noLinks;
        // link fails with EPERM as on a file system without hard links, yet the job still succeeds
        // and the file is complete.
        noLinks.failFrom(testing_support::Call::link, 0, EPERM);
        EXPECT_EQ(run({{source.string(), 0}}, toSubRip(), noLinks)[0], "");
        EXPECT_EQ(readBytes(srt), "1\r\n00:00:00,000 --> 00:00:01,000\r\nAla\r\n\r\n");
        expectFfmpegReadsSame(srt);
    }
    // The next part then starts from a directory holding only Film.txt, so the final check can
    // prove that a failed write leaves no .srt and no temporary file.
    fs::remove(srt);
    testing_support::FailingFileSystem fullDisk;
    // write fails with ENOSPC, as on a full disk. The job reports a non-empty failure.
    fullDisk.failFrom(testing_support::Call::write, 0, ENOSPC);
    const std::string failure = run({{source.string(), 0}}, toSubRip(), fullDisk)[0];
    EXPECT_NE(failure, "");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Film.txt"});
}
