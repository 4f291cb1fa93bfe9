#include "support/run_command.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs trelomat-cli as a user without root's rights: as nobody when the tests run as root.
testing_support::CommandResult asUser(const std::vector<std::string>& args) {
    if (::geteuid() != 0)
        return runCommand(TRELOMAT_CLI, args);
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    TRELOMAT_CLI};
    all.insert(all.end(), args.begin(), args.end());
    return runCommand("/usr/bin/setpriv", all);
}

} // namespace

// A named file that cannot be read, or that the run could not rewrite, is a failure in every
// command that would read or rewrite it, never "not a subtitle file"; a dry run fails where the
// real run would; a folder's unreadable "*.txt" files are failures too.
TEST(CliFailures, WhatCannotBeDoneIsAFailureNotASkip) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const auto unreadable = dir.write("locked.txt", "[1][2]a ,b\n");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    // nobody may write this file, but not the folder its new content would be put in
    const auto stuck = dir.write("stuck.txt", "[1][2]a ,b\n");
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(stuck.c_str(), 65534, 65534), 0);
    else
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const struct {
        std::vector<std::string> args;
        std::string path;
    } cases[] = {
        {{"convert", unreadable.string()}, unreadable.string()},
        {{"convert", "--dry-run", unreadable.string()}, unreadable.string()},
        {{"probe", unreadable.string()}, unreadable.string()},
        {{"convert", stuck.string()}, stuck.string()},
        {{"convert", "--dry-run", stuck.string()}, stuck.string()},
        // A folder's walk says which of its "*.txt" files it could not read.
        {{"scan", dir.path().string()}, unreadable.string()},
        {{"convert", dir.path().string()}, unreadable.string()},
    };
    for (const auto& c : cases) {
        const auto result = asUser(c.args);
        EXPECT_EQ(result.status, 1) << c.args.front() << " " << c.path << ": " << result.err;
        EXPECT_NE(result.err.find("trelomat-cli: " + c.path + ": File access denied."),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("skipped"), std::string::npos) << result.err;
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    EXPECT_EQ(readBytes(stuck), "[1][2]a ,b\n");
}

// The same file named twice on one command line, as a folder and as a file in it, is
// rewritten once: its backup holds the old file, not the first pass's output.
TEST(CliFailures, AFileNamedTwiceIsRewrittenOnce) {
    TempDir dir;
    const auto file = dir.write("a.txt", "[10][20]Ala ,ma\n");
    const auto result = runCommand(TRELOMAT_CLI, {"convert", "--backup", "--to", "mdvd", "--fps",
                                                  "25", dir.path().string(), file.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(file), "{25}{50}Ala, ma\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[10][20]Ala ,ma\n");
}
