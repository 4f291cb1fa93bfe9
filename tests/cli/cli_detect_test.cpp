/*
 * Checks the detect command, which prints one tab-separated line per named file: the format tag,
 * or "-" when the file is not a subtitle file, and then the path. It also checks failures that are
 * reported while the other files are still processed, help and version output on stdout, and exit
 * status 2 for usage errors.
 */
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "trelomat/version.h"
#include "usage_text.h"

#include <gtest/gtest.h>

using testing_support::runCommand;
using testing_support::TempDir;

TEST(CliDetect, PrintsOneLinePerFile) {
    TempDir dir;
    const std::string mdvd = dir.write("a.txt", "{1}{2}x\r\n");
    // The upper-case extension is detected the same way as a lower-case one.
    const std::string mpl2 = dir.write("b.TXT", "[1][2]x\n");
    // The hour has one digit and the file has no line end, and it is still detected as TMPlayer.
    const std::string tmp = dir.write("c.txt", "0:01:02:x");
    // Names need not be UTF-8: Windows-1250 "żółw" must work byte for byte.
    const std::string cp1250 = dir.write("\xBF\xF3\xB3w.txt", "{1}{2}x");
    // Not a subtitle file: it prints "-" and status stays 0.
    const std::string other = dir.write("d.txt", "hello");

    const auto result = runCommand(TRELOMAT_CLI, {"detect", mdvd, mpl2, tmp, cp1250, other});
    EXPECT_EQ(result.status, 0) << "a file that is not a subtitle file is no failure";
    EXPECT_EQ(result.out, "/mDVD/\t" + mdvd + "\n/MPL2/\t" + mpl2 + "\n/TMP/\t" + tmp +
                              "\n/mDVD/\t" + cp1250 + "\n-\t" + other + "\n");
    EXPECT_EQ(result.err, "");
}

TEST(CliDetect, AFileThatCannotBeReadIsReportedAndFails) {
    TempDir dir;
    const std::string mdvd = dir.write("a.txt", "{1}{2}x\r\n");
    const std::string missing = (dir.path() / "missing.txt").string();
    // A path that goes on through a regular file as if it were a directory fails with ENOTDIR.
    const std::string throughFile = mdvd + "/b.txt";
    const auto result = runCommand(TRELOMAT_CLI, {"detect", missing, mdvd, throughFile});
    EXPECT_EQ(result.status, 1);
    // The readable file is still detected even though it sits between two failures.
    EXPECT_EQ(result.out, "/mDVD/\t" + mdvd + "\n");
    // A code without a text of its own gets the system's explanation.
    EXPECT_EQ(result.err, "trelomat-cli: " + missing + ": File not found.\n" + "trelomat-cli: " +
                              throughFile + ": I/O error 20 (Not a directory).\n");
}

TEST(Cli, HelpAndVersionGoToStdoutAndSucceed) {
    const auto longHelp = runCommand(TRELOMAT_CLI, {"--help"});
    EXPECT_EQ(longHelp.status, 0);
    EXPECT_EQ(longHelp.out, usageText());
    EXPECT_EQ(longHelp.err, "");
    const auto shortHelp = runCommand(TRELOMAT_CLI, {"-h"});
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, usageText());
    const auto version = runCommand(TRELOMAT_CLI, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("trelomat-cli ") + trelomat::kVersion + "\n");
}

TEST(CliDetect, WithoutFilesIsAUsageError) {
    const auto result = runCommand(TRELOMAT_CLI, {"detect"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage"), std::string::npos);
    // No arguments at all, or an unknown command, is also a usage error.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {}).status, 2);
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"frobnicate"}).status, 2);
}
