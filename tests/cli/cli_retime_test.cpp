#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;

// A shift or retime comes with the default corrections like every convert, and after the
// conversion; a usage error changes no file.
TEST(CliRetime, ShiftsAndRetimesWithTheRun) {
    TempDir dir;
    const auto mpl2 = dir.write("a.txt", "[10][20]{c:$ff}Ala ,ma\n[30][]x\n");
    const auto mdvd = dir.write("b.txt", "{1}{1}25\n{100}{200}x\n");

    auto result = runCommand(TRELOMAT_CLI, {"convert", "--shift", "-0.5", mpl2.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(mpl2), "[5][15]Ala, ma\r\n[25][]x\r\n");

    result = runCommand(TRELOMAT_CLI, {"convert", "--shift=2", "--retime=25:23.976", "--to", "mpl2",
                                       mdvd.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    // 100 frames at the header's 25 fps are 40 tenths, stretched to 41.7, then two seconds on.
    EXPECT_EQ(readBytes(mdvd), "[0][0]23.976\r\n[62][103]x\r\n");

    const auto tmp = dir.write("c.txt", "00:01:40:x\n");
    for (const char* bad : {"--shift=1,5", "--retime=25:0"}) {
        result = runCommand(TRELOMAT_CLI, {"convert", bad, tmp.string()});
        EXPECT_EQ(result.status, 2) << bad;
    }
    EXPECT_EQ(readBytes(tmp), "00:01:40:x\n");
    result = runCommand(TRELOMAT_CLI, {"convert", "--retime", "25:23.976", tmp.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(tmp), "00:01:44:x\r\n");
}
