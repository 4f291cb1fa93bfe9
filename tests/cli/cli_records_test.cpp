/*
 * Runs the built command-line tool as a child process and checks how detect, probe, scan and
 * convert print and accept file names. The first test writes names that hold a newline, a tab and
 * a backslash. It checks that plain output escapes them, while with -z each name is printed as
 * given and ended by a NUL. The second test checks that after "--" every command takes names that
 * start with "-". Without "--" the same arguments are an unknown option with status 2, and the
 * file is left alone. runFrom switches the process's working folder around one command so that
 * relative names like "-x.txt" resolve inside the temporary folder.
 */
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

using testing_support::CommandResult;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs the command from `folder`, so that the names it is given can start with "-".
CommandResult runFrom(const fs::path& folder, const std::vector<std::string>& args) {
    // The working folder belongs to the whole process, so it is saved and put back once the child
    // has run; later tests in this process that use relative paths see the folder they started
    // with.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    CommandResult result = runCommand(TRELOMAT_CLI, args);
    fs::current_path(previous);
    return result;
}

} // namespace

TEST(CliRecords, DetectAndProbeEscapeNamesAsScanDoes) {
    TempDir dir;
    const std::string root = dir.path().string();
    // The name holds a real newline character, returned as a full path under the temporary folder.
    const std::string newline = dir.write("a\nb.txt", "{1}{2}x").string();
    // The name holds a tab and a literal backslash followed by "n", so its escaped form must
    // double the backslash ("c\\td\\\\n.txt") to stay apart from an escaped newline.
    const std::string tab = dir.write("c\td\\n.txt", "{1}{2}x").string();
    for (const std::string command : {"detect", "probe"}) {
        // Each record starts with the command's own fields, which are the same for these one-line
        // files, then the name.
        const std::string data = command == "detect" ? "/mDVD/\t" : "0.000000\t0\t0\t0\t";
        const auto escaped = runCommand(TRELOMAT_CLI, {command, newline, tab});
        EXPECT_EQ(escaped.status, 0) << command;
        // Without -z, a newline is written as \n, a tab as \t and a backslash as \\, and each
        // record ends in a newline.
        EXPECT_EQ(escaped.out, data + root + "/a\\nb.txt\n" + data + root + "/c\\td\\\\n.txt\n")
            << command;
        const auto nulEnded = runCommand(TRELOMAT_CLI, {command, "-z", newline, tab});
        EXPECT_EQ(nulEnded.status, 0) << command;
        // With -z the name is printed byte for byte as it was passed, and each record ends in a
        // NUL in place of the newline.
        EXPECT_EQ(nulEnded.out, data + newline + '\0' + data + tab + '\0') << command;
    }
}

// "--" ends the options of every command; before it, a name that starts with "-" is an unknown
// option, a usage error that touches nothing.
TEST(CliRecords, EveryCommandTakesNamesThatStartWithADashAfterDoubleDash) {
    TempDir dir;
    // The expected scan line is built from this canonical path, because scan prints the full path
    // of the file it found under the relative folder "-d".
    const fs::path root = fs::canonical(dir.path());
    // The " ," and the LF end are what convert corrects, so the file's bytes show whether any run
    // wrote it.
    const auto file = dir.write("-x.txt", "{1}{2}a ,b\n");
    dir.write("-d/b.txt", "{1}{2}b\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Each case runs a command with "--" before the dashed names; out is what it prints then.
    const std::vector<Case> cases = {
        {{"detect", "--", "-x.txt"}, "/mDVD/\t-x.txt\n"},
        {{"detect", "-z", "--", "-x.txt", "-z"}, ""},
        {{"probe", "--", "-x.txt"}, "0.000000\t0\t0\t0\t-x.txt\n"},
        {{"scan", "--", "-d"}, "/mDVD/\tok\t0.000000\t" + (root / "-d/b.txt").string() + "\n"},
        {{"convert", "--", "-x.txt"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> withoutEnd = c.args;
        // Removing every "--" turns "-x.txt" (and in the -z case the first "-z", then "-x.txt")
        // into options, so each command must refuse the run.
        std::erase(withoutEnd, "--");
        const auto refused = runFrom(root, withoutEnd);
        EXPECT_EQ(refused.status, 2) << c.args.front();
        EXPECT_NE(refused.err.find("unknown option '-"), std::string::npos) << refused.err;
        // Checked after every refused run, convert's included: a usage error writes nothing.
        EXPECT_EQ(readBytes(file), "{1}{2}a ,b\n");

        const auto result = runFrom(root, c.args);
        // Here "-x.txt" is found and printed NUL-ended, then the trailing "-z" is looked up as a
        // file that does not exist, giving status 1 with its record already printed.
        if (c.args.front() == "detect" && c.args[1] == "-z") {
            // "-z" after "--" is a name like any other.
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, std::string("/mDVD/\t-x.txt") + '\0');
            EXPECT_EQ(result.err, "trelomat-cli: -z: File not found.\n");
            continue;
        }
        EXPECT_EQ(result.status, 0) << c.args.front() << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.args.front();
    }
    // Only the one convert run with "--" wrote the file: " ," became ", " and the LF became CR LF.
    EXPECT_EQ(readBytes(file), "{1}{2}a, b\r\n");
}
