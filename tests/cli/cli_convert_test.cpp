/*
 * Runs the built trelomat-cli convert command on temporary folders and checks the resulting bytes
 * and names on disk. The tests cover rewriting a folder with and without -r, going on after
 * failures, usage errors, a rewrite cut short by SIGKILL, names planted where the temporary and
 * backup files go, and two runs on one folder at the same moment. namesIn lists a whole tree, so a
 * test can show that no temporary or extra file stayed behind.
 */
#include "support/avi_file.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using testing_support::aviBytes;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Returns every entry below directory, files and subdirectories, as sorted paths relative to it;
// tests compare this to an exact list so that any leftover file makes them fail.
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
    // With --fps 25.000 below, Film.txt still follows its movie: [10][20] is 1.0 s and 2.0 s,
    // which at 20 fps becomes {20}{40}. The other file has no movie, so it uses 25 and becomes
    // {25}{50}.
    dir.write("Film.avi", aviBytes(50000, 25, 1, 1)); // 20 fps
    const auto guessed = dir.write("\xBF\xF3\xB3w.txt", "[10][20]x\n");
    const auto nested = dir.write("sub/n.txt", "[10][20]x\n");
    const auto other = dir.write("notes.txt", "hello\n");

    const auto result = runCommand(TRELOMAT_CLI, {"convert", "--to", "mdvd", "--fps", "25.000",
                                                  "--keep-colours", "--backup", root});
    EXPECT_EQ(result.status, 0) << result.err;
    // Besides the new frames, the blank last line goes, " ,ma" becomes ", ma", and lines end in CR
    // LF; the colour tag stays only because of --keep-colours.
    EXPECT_EQ(readBytes(film), "{20}{40}{c:$ff}Ala, ma\r\n");
    EXPECT_EQ(readBytes(dir.path() / "Film.txt.bak"), "[10][20]{c:$ff}Ala ,ma\n\n");
    EXPECT_EQ(readBytes(guessed), "{25}{50}x\r\n");
    EXPECT_EQ(readBytes(nested), "[10][20]x\n") << "without -r the subdirectory stays";
    EXPECT_EQ(readBytes(other), "hello\n");
    // Not a subtitle file is no failure; no progress line goes to a file. The file without a
    // movie is named.
    EXPECT_EQ(result.err, "trelomat-cli: 1 file converted at the default rate 25 fps: " +
                              guessed.string() + "\n");

    // The second run is recursive, gives no --fps, and does not pass --keep-colours.
    EXPECT_EQ(runCommand(TRELOMAT_CLI, {"convert", "-r", "--to", "mdvd", root}).status, 0);
    EXPECT_EQ(readBytes(nested), "{24}{48}x\r\n"); // 23.976 by default
    // Film.txt is already mDVD from the first run, so its frames stay as they are; only the colour
    // tag is dropped.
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
    // The missing file alone causes status 1. notes.txt gets a skip line, and the empty directory
    // folder.txt adds no line at all.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "trelomat-cli: " + missing + ": File not found.\n" + "trelomat-cli: " +
                              other.string() + ": not a subtitle file, skipped\n");
    // Without --to the file stays MPL2; only the double blank is reduced to one and the line end
    // is changed.
    EXPECT_EQ(readBytes(good), "[1][2]x\r\n");
    // No backup and no temporary file is left next to the files.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "folder.txt", "notes.txt"}));
}

TEST(CliConvert, UsageErrors) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "[1][2]x\n").string();
    // Each argument list must end with status 2 and the usage text: no file given, tmp as a target
    // format, an option without its value, an unknown option, and rates written as 25.5, 025 or
    // 25.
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
    // The rejected runs left the file as it was.
    EXPECT_EQ(readBytes(file), "[1][2]x\n");
    // The same rate may be written in more than one way (29.97 and 29.970, 12 and 12.0); "--" ends
    // the options before the file.
    for (const char* rate : {"12", "14.998", "23.976", "24", "25", "29.97", "30", "29.970", "12.0"})
        EXPECT_EQ(runCommand(TRELOMAT_CLI, {"convert", "--fps", rate, "--", file}).status, 0)
            << rate;
}

// Kills the command at different moments of rewriting a large file: the file always holds
// its complete old or its complete new content.
TEST(CliConvert, AKilledRunLeavesNoFileCutShort) {
    TempDir dir;
    std::string oldContent;
    // 400000 lines make the rewrite long enough that some of the kills below land while it is
    // still running.
    for (int i = 0; i < 400000; ++i)
        oldContent += "[" + std::to_string(i) + "][" + std::to_string(i + 9) + "]Linia ,numer\n";
    const auto reference = dir.write("reference/big.txt", oldContent);
    // A full run on a copy gives the new content that a finished rewrite must match.
    ASSERT_EQ(runCommand(TRELOMAT_CLI, {"convert", "--to", "mdvd", reference.string()}).status, 0);
    const std::string newContent = readBytes(reference);
    ASSERT_NE(newContent, oldContent);

    int sawOld = 0, sawNew = 0;
    // Delays of 0 to 600 ms in steps of 40 ms give 16 kills, spread from the start of the run to
    // its end.
    for (int delayMs = 0; delayMs <= 600; delayMs += 40) {
        const auto path = dir.write("work/big.txt", oldContent);
        const std::string file = path.string();
        const char* argv[] = {TRELOMAT_CLI, "convert", "--to", "mdvd", file.c_str(), nullptr};
        pid_t pid = 0;
        // posix_spawn is used instead of runCommand because the test needs the child's pid to kill
        // it while it runs.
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
        // Removing the whole folder also removes any temporary file the killed run left, so each
        // round starts clean.
        fs::remove_all(dir.path() / "work");
    }
    // A new content is not required: on a fast machine every run may finish before its kill.
    EXPECT_GT(sawOld, 0) << "no kill came during the rewrite";
}

// Whatever has the name FILE.$$$ before the run (a link to another file, a second name of
// another file, the leftover of a killed run) or FILE.bak, nothing is written through it.
TEST(CliConvert, NoLinkAtATemporarysNameIsFollowed) {
    struct Case {
        std::string what;
        std::function<void(const fs::path& dir)> plant;
    };
    // Each case plants one entry before the run: a symlink, a hard link or a dangling symlink at
    // s.txt.$$$, a plain file at that name, or a symlink at s.txt.bak.
    const std::vector<Case> cases = {
        {"symbolic link",
         [](const fs::path& dir) { fs::create_symlink(dir / "victim", dir / "s.txt.$$$"); }},
        {"hard link",
         [](const fs::path& dir) { fs::create_hard_link(dir / "victim", dir / "s.txt.$$$"); }},
        {"dangling link",
         [](const fs::path& dir) { fs::create_symlink(dir / "created", dir / "s.txt.$$$"); }},
        {"leftover of a killed run",
         [](const fs::path& dir) { std::ofstream(dir / "s.txt.$$$") << "half a cop"; }},
        {"link at the backup's name",
         [](const fs::path& dir) { fs::create_symlink(dir / "victim", dir / "s.txt.bak"); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir.write("s.txt", "[1][2]Ala ,ma\n\n[3][4]kota\n");
        const auto victim = dir.write("victim", "precious\n");
        c.plant(dir.path());
        const auto result = runCommand(TRELOMAT_CLI, {"convert", "--backup", file.string()});
        EXPECT_EQ(result.status, 0) << c.what << ": " << result.err;
        // A write through the symlink or the hard link would change victim.
        EXPECT_EQ(readBytes(victim), "precious\n") << c.what;
        EXPECT_EQ(readBytes(file), "[1][2]Ala, ma\r\n[3][4]kota\r\n") << c.what;
        EXPECT_EQ(readBytes(dir.path() / "s.txt.bak"), "[1][2]Ala ,ma\n\n[3][4]kota\n") << c.what;
        EXPECT_FALSE(fs::is_symlink(dir.path() / "s.txt.bak")) << c.what;
        // A file written through the dangling link would show up here as "created", and a leftover
        // s.txt.$$$ would show up too.
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"s.txt", "s.txt.bak", "victim"}))
            << c.what;
    }
}

// Two runs started together on one folder, one stripping colours and one keeping them, so that
// every file shows which run made what. Each file is rewritten by both, one after the other, or
// by one alone when the other found it held too long; each backup holds what its file held
// before the run that made it.
TEST(CliConvert, TwoRunsAtOnceLoseNoOriginal) {
    const std::string original = "[10][20]{c:$ff}Ala ,ma\n\n[30][40]kota\n";
    const std::vector<std::string> stripping = {"convert", "--backup"};
    const std::vector<std::string> keeping = {"convert", "--backup", "--keep-colours"};
    // Copies the argument list and adds the path to the end, so the same option set can be used
    // for many paths.
    const auto with = [](std::vector<std::string> args, const std::string& path) {
        args.push_back(path);
        return args;
    };
    // What the runs make of the content, one after the other.
    TempDir reference;
    // Writes before to r.txt again on each call, then applies the given runs one after another,
    // giving the content each order of runs must produce.
    const auto after = [&](const std::string& before,
                           std::initializer_list<const std::vector<std::string>*> runs) {
        const std::string path = reference.write("r.txt", before).string();
        for (const auto* run : runs)
            EXPECT_EQ(runCommand(TRELOMAT_CLI, with(*run, path)).status, 0);
        return readBytes(path);
    };
    const std::string stripped = after(original, {&stripping});
    const std::string kept = after(original, {&keeping});
    const std::string strippedThenKept = after(original, {&stripping, &keeping});
    const std::string keptThenStripped = after(original, {&keeping, &stripping});
    // If both option sets gave the same output, the checks below could not tell which run wrote a
    // file.
    ASSERT_NE(stripped, kept);

    TempDir dir;
    // 300 files make it likely that the two runs reach some of the same files at the same time.
    constexpr int kFiles = 300;
    for (int i = 0; i < kFiles; ++i)
        dir.write("f" + std::to_string(i) + ".txt", original);
    testing_support::CommandResult first, second;
    std::thread other([&] { first = runCommand(TRELOMAT_CLI, with(stripping, dir.path())); });
    second = runCommand(TRELOMAT_CLI, with(keeping, dir.path()));
    other.join();

    // The files each run reported as held by the other; nothing else may be reported.
    const auto held = [&](const testing_support::CommandResult& result) {
        std::set<std::string> paths;
        std::istringstream lines(result.err);
        const std::string prefix = "trelomat-cli: ";
        const std::string suffix = ": I/O error 32: file in use by another run.";
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(line.starts_with(prefix) && line.ends_with(suffix)) << line;
            // This guard skips lines too short to hold a path, so that substr never gets a length
            // below zero.
            if (line.size() > prefix.size() + suffix.size())
                paths.insert(
                    line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
        }
        EXPECT_EQ(result.status, paths.empty() ? 0 : 1) << result.err;
        return paths;
    };
    const auto heldFromFirst = held(first);
    const auto heldFromSecond = held(second);

    std::vector<std::string> expectedNames;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        const std::string path = (dir.path() / name).string();
        // A file that one run did not report as held was rewritten by that run.
        const bool byFirst = !heldFromFirst.count(path);
        const bool bySecond = !heldFromSecond.count(path);
        const std::string content = readBytes(path);
        expectedNames.push_back(name);
        // When both runs found the file held, the file stays as it was and has no backup.
        if (!byFirst && !bySecond) {
            EXPECT_EQ(content, original) << name;
            continue;
        }
        expectedNames.push_back(name + ".bak");
        const std::string backup = readBytes(dir.path() / (name + ".bak"));
        if (byFirst && bySecond) {
            // The backup holds the output of the run that went first.
            EXPECT_TRUE((backup == stripped && content == strippedThenKept) ||
                        (backup == kept && content == keptThenStripped))
                << name << ": " << backup << " / " << content;
        } else {
            // When only one run rewrote the file, its backup is the original and its content is
            // that run's output from the original.
            EXPECT_EQ(backup, original) << name;
            EXPECT_EQ(content, byFirst ? stripped : kept) << name;
        }
    }
    // namesIn is sorted, so the expected list must be sorted too; a leftover temporary file would
    // make the two differ.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(namesIn(dir.path()), expectedNames);
}
