#include "support/avi_file.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using testing_support::aviBytes;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        names.push_back(fs::relative(entry.path(), directory).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(CliConvert, RewritesFilesAndDirectoriesLikeTheWindow) {
    TempDir dir;
    const std::string root = dir.path().string();
    const auto film = dir.write("Film.txt", "[10][20]{c:$ff}Ala ,ma\n\n");
    dir.write("Film.avi", aviBytes(50000, 25, 1, 1)); // 20 fps
    const auto guessed = dir.write("\xBF\xF3\xB3w.txt", "[10][20]x\n");
    const auto nested = dir.write("sub/n.txt", "[10][20]x\n");
    const auto other = dir.write("notes.txt", "hello\n");

    const auto result = runCommand(TRELOMAT_CLI, {"convert", "--to", "mdvd", "--fps", "25.000",
                                                  "--keep-colours", "--backup", root});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes(film), "{20}{40}{c:$ff}Ala, ma\r\n");
    EXPECT_EQ(readBytes(dir.path() / "Film.txt.bak"), "[10][20]{c:$ff}Ala ,ma\r\n\r\n");
    EXPECT_EQ(readBytes(guessed), "{25}{50}x\r\n");
    EXPECT_EQ(readBytes(nested), "[10][20]x\n") << "without -r the subdirectory stays";
    EXPECT_EQ(readBytes(other), "hello\n");
    // Not a subtitle file is no failure; no progress line goes to a file.
    EXPECT_EQ(result.err, "");

    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"convert", "-r", "--to", "mdvd", root}).status, 0);
    EXPECT_EQ(readBytes(nested), "{24}{48}x\r\n"); // 23.976 by default
    EXPECT_EQ(readBytes(film), "{20}{40}Ala, ma\r\n");
}

TEST(CliConvert, ReportsEachFailureAndDoesTheOtherFiles) {
    TempDir dir;
    const auto good = dir.write("a.txt", "[1][2]  x\n");
    const std::string missing = (dir.path() / "missing.txt").string();
    const auto other = dir.write("notes.txt", "hello\n");
    fs::create_directory(dir.path() / "folder.txt");

    const auto result =
        runCommand(TRELOMAT_CLI, {"convert", missing, other.string(),
                                  (dir.path() / "folder.txt").string(), good.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "trelomat-cli: " + missing + ": File not found.\n" + "trelomat-cli: " +
                              other.string() + ": not a subtitle file, skipped\n");
    EXPECT_EQ(readBytes(good), "[1][2]x\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "folder.txt", "notes.txt"}));
}

TEST(CliConvert, UsageErrors) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "[1][2]x\n").string();
    const std::vector<std::vector<std::string>> bad = {
        {"convert"},
        {"convert", "--to", "tmp", file},
        {"convert", "--to"},
        {"convert", "--fps", "25.5", file},
        {"convert", "--fps", "025", file},
        {"convert", "--fps", "25.", file},
        {"convert", "--fps"},
        {"convert", "--frobnicate", file},
    };
    for (const auto& args : bad) {
        const auto result = runCommand(TRELOMAT_CLI, args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    EXPECT_EQ(readBytes(file), "[1][2]x\n");
    for (const char* rate : {"12", "14.998", "23.976", "24", "25", "29.97", "30", "29.970", "12.0"})
        EXPECT_EQ(runCommand(TRELOMAT_CLI, {"convert", "--fps", rate, "--", file}).status, 0)
            << rate;
}

// Kills the command at different moments of rewriting a large file: the file always holds
// its complete old or its complete new content.
TEST(CliConvert, AKilledRunLeavesNoFileCutShort) {
    TempDir dir;
    std::string oldContent;
    for (int i = 0; i < 400000; ++i)
        oldContent += "[" + std::to_string(i) + "][" + std::to_string(i + 9) + "]Linia ,numer\n";
    const auto reference = dir.write("reference/big.txt", oldContent);
    ASSERT_EQ(runCommand(TRELOMAT_CLI, {"convert", "--to", "mdvd", reference.string()}).status, 0);
    const std::string newContent = readBytes(reference);
    ASSERT_NE(newContent, oldContent);

    int sawOld = 0, sawNew = 0;
    for (int delayMs = 0; delayMs <= 600; delayMs += 40) {
        const auto path = dir.write("work/big.txt", oldContent);
        const std::string file = path.string();
        const char* argv[] = {TRELOMAT_CLI, "convert", "--to", "mdvd", file.c_str(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(
            posix_spawn(&pid, TRELOMAT_CLI, nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string content = readBytes(path);
        ASSERT_TRUE(content == oldContent || content == newContent)
            << "killed after " << delayMs << " ms: " << content.size() << " bytes";
        (content == oldContent ? sawOld : sawNew)++;
        fs::remove_all(dir.path() / "work");
    }
    EXPECT_GT(sawOld, 0) << "no kill came during the rewrite";
}
