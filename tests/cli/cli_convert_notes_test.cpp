/*
 * Runs the built trelomat-cli on files in a temporary folder and checks the summary lines that
 * convert writes to stderr after its per-file errors. The first run mixes every kind of file, so
 * its exact stderr also fixes the order: failures first, then the default-rate list, then the
 * TMPlayer count. Shorter runs check the singular wording, the 23.976 default when no --fps is
 * given, and silence when no --to is given. A second test checks that the list stops naming files
 * after ten.
 */
#include "support/avi_file.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::aviBytes;
using testing_support::runCommand;
using testing_support::TempDir;

// After a conversion, stderr names the files converted at the default rate (the window shows
// them red) and counts the TMPlayer files whose times were not converted, also when it is no
// terminal; the exit status stays what the files decide.
TEST(CliConvertNotes, SayWhichFilesTookTheDefaultRateAndWhichKeptTheirTimes) {
    TempDir dir;
    const std::string root = dir.path().string();
    // A frame-based file with no rate header and no movie beside it, so it can only take the --fps
    // rate; it is one of the two files the list names.
    const std::string unknown = dir.write("a.txt", "{25}{50}a\n").string();
    // This name holds a real newline, and the list prints it as backslash and n (root +
    // "/n\\nl.txt"), so the note stays on one line.
    const std::string newline = dir.write("n\nl.txt", "{25}{50}b\n").string();
    // The {1}{1}25 first line declares the file's own rate, and Film.txt below takes the rate of
    // Film.avi, so neither file appears in the default-rate list.
    const std::string header = dir.write("h.txt", "{1}{1}25\n{25}{50}c\n").string();
    const std::string film = dir.write("Film.txt", "{25}{50}d\n").string();
    dir.write("Film.avi", aviBytes(40000, 25, 1, 1));
    const std::string tmp1 = dir.write("t1.txt", "00:00:01:x\n").string();
    const std::string tmp2 = dir.write("t2.txt", "00:00:02:y\n").string();
    const std::string mpl2 = dir.write("m.txt", "[10][20]x\n").string();
    const std::string missing = root + "/missing.txt";

    const auto result =
        runCommand(TRELOMAT_CLI, {"convert", "--to", "mpl2", "--fps", "25", unknown, newline,
                                  header, film, tmp1, tmp2, mpl2, missing});
    // Only the missing file makes the status 1; the notes that follow do not change it.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "trelomat-cli: " + missing + ": File not found.\n" +
                  "trelomat-cli: 2 files converted at the default rate 25 fps: " + unknown + ", " +
                  root + "/n\\nl.txt\n" + "trelomat-cli: 2 TMPlayer files left unconverted\n");

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Without --fps the default rate is 23.976, and without --to no frames are turned into times
    // or back, so the last case writes nothing.
    const std::vector<Case> cases = {
        {{"convert", "--to", "mdvd", unknown},
         "trelomat-cli: 1 file converted at the default rate 23.976 fps: " + unknown + "\n"},
        {{"convert", "--to", "mdvd", tmp1}, "trelomat-cli: 1 TMPlayer file left unconverted\n"},
        {{"convert", tmp1, unknown}, ""},
    };
    for (const Case& c : cases) {
        const auto run = runCommand(TRELOMAT_CLI, c.args);
        EXPECT_EQ(run.status, 0) << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
    }
}

TEST(CliConvertNotes, NameTenFilesAndCountTheRest) {
    TempDir dir;
    std::vector<std::string> args = {"convert", "--to", "mpl2"};
    // The names run from f10 to f21, all two digits long, so their order by name is the same as
    // the order they are passed in.
    for (int i = 0; i < 12; ++i)
        args.push_back(dir.write("f" + std::to_string(i + 10) + ".txt", "{25}{50}a\n").string());
    const auto result = runCommand(TRELOMAT_CLI, args);
    EXPECT_EQ(result.status, 0);
    std::string named;
    for (int i = 0; i < 10; ++i)
        named += (i > 0 ? ", " : "") + args[3 + i];
    EXPECT_EQ(result.err, "trelomat-cli: 12 files converted at the default rate 23.976 fps: " +
                              named + " and 2 more\n");
}
