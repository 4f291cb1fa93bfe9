/*
 * Checks the restore command against the backups that "convert -r --backup" leaves beside each
 * file. A named file without a backup is reported with status 1, while the other named files are
 * still put back. A folder restores only the files directly in it unless -r or --recursive is
 * given. Missing paths and unknown options are usage errors with status 2.
 */
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;

TEST(CliRestore, PutsBackupsBackAndReportsFilesWithout) {
    TempDir dir;
    const auto a = dir.write("a.txt", "[10][20]Ala ,ma\n");
    const auto b = dir.write("sub/b.txt", "[10][20]x\n");
    // Both files are rewritten, -r reaching sub/, and each gets a .bak holding its old bytes;
    // c.txt is written afterwards so it has none.
    ASSERT_EQ(runCommand(TRELOMAT_CLI, {"convert", "-r", "--backup", dir.path().string()}).status,
              0);
    const auto c = dir.write("c.txt", "{1}{2}no backup\n");

    // A FILE without a backup fails, alone, and changes nothing.
    auto result = runCommand(TRELOMAT_CLI, {"restore", c.string(), a.string()});
    // c fails on its own: a, named after it, is put back to its old bytes, and b, not named, keeps
    // its converted CR LF form.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "trelomat-cli: " + c.string() + ": No backup.\n");
    EXPECT_EQ(readBytes(a), "[10][20]Ala ,ma\n");
    EXPECT_EQ(readBytes(c), "{1}{2}no backup\n");
    EXPECT_EQ(readBytes(b), "[10][20]x\r\n");

    // A folder passes over the names without one; -r reaches its subfolders.
    result = runCommand(TRELOMAT_CLI, {"restore", dir.path().string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(b), "[10][20]x\r\n");
    // Only with --recursive does the folder reach sub/b.txt and bring back its LF-ended content.
    result = runCommand(TRELOMAT_CLI, {"restore", "--recursive", dir.path().string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(b), "[10][20]x\n");
    // Only b.txt is left in sub/, so restore moved the backup back in place rather than leaving a
    // copy.
    EXPECT_EQ(namesIn(dir.path() / "sub"), std::vector<std::string>{"b.txt"});

    // Both a missing PATH and an unknown option are usage errors.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"restore"}).status, 2);
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"restore", "-x", a.string()}).status, 2);
}
