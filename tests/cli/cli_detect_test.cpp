#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::runCommand;
using testing_support::TempDir;

TEST(CliDetect, PrintsOneLinePerFile) {
    TempDir dir;
    const std::string mdvd = dir.write("a.txt", "{1}{2}x\r\n");
    const std::string mpl2 = dir.write("b.TXT", "[1][2]x\n");
    const std::string tmp = dir.write("c.txt", "0:01:02:x");
    // Names need not be UTF-8: Windows-1250 "żółw" must work byte for byte.
    const std::string cp1250 = dir.write("\xBF\xF3\xB3w.txt", "{1}{2}x");
    const std::string other = dir.write("d.txt", "hello");
    const std::string missing = (dir.path() / "missing.txt").string();

    const auto result =
        runCommand(TRELOMAT_CLI, {"detect", mdvd, mpl2, tmp, cp1250, other, missing});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "/mDVD/\t" + mdvd + "\n/MPL2/\t" + mpl2 + "\n/TMP/\t" + tmp +
                              "\n/mDVD/\t" + cp1250 + "\n-\t" + other + "\n-\t" + missing + "\n");
}

TEST(CliDetect, WithoutFilesIsAUsageError) {
    const auto result = runCommand(TRELOMAT_CLI, {"detect"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage"), std::string::npos);
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {}).status, 2);
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"frobnicate"}).status, 2);
}
