#include "core/line_io.h"
#include "support/avi_file.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::aviBytes;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Subtitle files of each format, with the faults the run corrects, CR LF and LF line ends, CRs
// inside lines, a missing last line end, names with blanks and in Windows-1250, a file the run
// leaves as it is, one that is no subtitle file, and a subdirectory.
const std::map<std::string, std::string> kFolder = {
    {"MicroDVD film.txt", "{1}{1}23.976\r\n{10}{20}{c:$0000ff}Ala ,ma  kota\r\n\r\n"
                          "{30}{40}{y:i}Co ?|{y:b}Nie\r\n{50}{60}\r\n{70}{80}/Koniec...."},
    {"MicroDVD film.avi", aviBytes(40000, 100, 720, 576)}, // 25 fps
    {"mpl2.txt", "[10][20]Pierwsza\n[30][45]/Druga ,linia\n\n\n[50][60]{y:i}x\r|y\n"
                 "[70][80]a\n[90][95]b\n[100][110]c\n[120][130]d\n[140][150]e\n[160][170]f\n"
                 "[180][190]g\n[200][210]h ?\n[220][230]i"},
    {"\xBF\xF3\xB3w.txt", "00:00:01:Tak  ,tak|{c:$ff}nie\n00:00:05:Koniec\n"},
    {"clean.txt", "{1}{2}Nic do zmiany\r\n{3}{4}Tu też\r\n"},
    {"notes.txt", "hello\n"},
    {"sub/n.txt", "[10][20]x ,y\n\n"},
};

// Every name and every byte in a folder.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? readBytes(entry.path()) : std::string("<dir>");
    return files;
}

// A file's lines as the run reads them, each ended by LF.
std::string asRead(const fs::path& path) {
    const int file = ::open(path.c_str(), O_RDONLY);
    trelomat::LineReader reader(trelomat::FileSystem::real(), file);
    std::string text, line;
    while (reader.next(line))
        text += line + "\n";
    ::close(file);
    return text;
}

std::string withoutCr(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

void writeFolder(const TempDir& dir) {
    for (const auto& [name, bytes] : kFolder)
        dir.write(name, bytes);
}

} // namespace

// For each set of options: the dry run changes no name and no byte, and its diff, applied by
// patch to the files as the run reads them, gives exactly the lines the real run then writes.
TEST(CliDryRun, ChangesNothingAndShowsWhatTheRunWrites) {
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--to", "mdvd", "--fps", "25"},
        {"--to", "mpl2", "-r"},
        {"--keep-colours", "--keep-styles", "--keep-italic-tags", "--drop-slashes",
         "--keep-punctuation"},
        {"--backup", "-r", "--to", "mdvd", "--fps", "29.97", "--drop-slashes"},
    };
    for (const auto& options : optionSets) {
        const std::string label = options.empty() ? "no options" : options.front();
        TempDir dir;
        writeFolder(dir);
        const std::string root = dir.path().string();
        const auto before = snapshot(dir.path());

        std::vector<std::string> args = {"convert", "--dry-run"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(root);
        const auto dry = runCommand(TRELOMAT_CLI, args);
        EXPECT_EQ(dry.status, 0) << label << dry.err;
        EXPECT_EQ(snapshot(dir.path()), before) << label;
        if (std::find(options.begin(), options.end(), "--to") == options.end()) {
            EXPECT_EQ(dry.out.find("clean.txt"), std::string::npos) << label << ": unchanged file";
        }

        // The files as the run reads them, patched with the dry run's diff.
        TempDir patched, scratch;
        for (const auto& [name, bytes] : before)
            if (name.ends_with(".txt"))
                patched.write(name, asRead(dir.path() / name));
        const auto diff = scratch.write("dry.diff", dry.out);
        const auto strip = std::distance(dir.path().begin(), dir.path().end());
        const auto patch = runCommand("/usr/bin/patch",
                                      {"-d", patched.path().string(), "-p" + std::to_string(strip),
                                       "--batch", "-i", diff.string()});
        EXPECT_EQ(patch.status, 0) << label << patch.out << patch.err;

        args.erase(args.begin() + 1);
        const auto real = runCommand(TRELOMAT_CLI, args);
        EXPECT_EQ(real.status, 0) << label << real.err;
        const auto after = snapshot(dir.path());
        for (const auto& [name, bytes] : after) {
            if (name.ends_with(".txt") && name != "notes.txt") {
                EXPECT_EQ(readBytes(patched.path() / name), withoutCr(bytes)) << label << name;
            }
        }
    }
}

// The dry run fails where the run fails, and goes on with the other files.
TEST(CliDryRun, ExitStatusAsForARealRun) {
    TempDir dir;
    const auto good = dir.write("a.txt", "[1][2]x ,y\n");
    const auto readOnly = dir.write("ro.txt", "[1][2]x ,y\n");
    fs::permissions(readOnly, fs::perms::owner_read);
    const std::string missing = (dir.path() / "missing.txt").string();
    const auto before = snapshot(dir.path());

    const std::vector<std::string> paths = {missing, readOnly.string(), good.string()};
    std::vector<std::string> args = {"convert", "--dry-run"};
    args.insert(args.end(), paths.begin(), paths.end());
    const auto dry = runCommand(TRELOMAT_CLI, args);
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(dry.err, "trelomat-cli: " + missing + ": File not found.\ntrelomat-cli: " +
                           readOnly.string() + ": File access denied.\n");
    EXPECT_EQ(dry.out, "--- " + good.string() + "\n+++ " + good.string() +
                           "\n@@ -1 +1 @@\n-[1][2]x ,y\n+[1][2]x, y\n");
    EXPECT_EQ(snapshot(dir.path()), before);

    args.erase(args.begin() + 1);
    const auto real = runCommand(TRELOMAT_CLI, args);
    EXPECT_EQ(real.status, dry.status);
    EXPECT_EQ(real.err, dry.err);
}

namespace {

// Runs trelomat-cli with its output on a terminal and returns all it wrote there.
std::string onTerminal(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(TRELOMAT_CLI)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        ::execv(TRELOMAT_CLI, argv.data());
        ::_exit(127);
    }
    std::string output;
    char buffer[4096];
    ssize_t n;
    // The terminal reports EIO once the program has ended and closed it.
    while ((n = ::read(terminal, buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(n));
    ::close(terminal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return output;
}

} // namespace

TEST(CliDryRun, ASummaryOnATerminal) {
    TempDir dir;
    dir.write("a.txt", "[1][2]x ,y\n\n[3][4]z\n");
    dir.write("b.txt", "[1][2]z\n");
    dir.write("notes.txt", "hello\n");
    const std::string root = dir.path().string();
    const std::string notes = (dir.path() / "notes.txt").string();

    const std::string dry = onTerminal({"convert", "--dry-run", root, notes});
    EXPECT_NE(dry.find("+[1][2]x, y"), std::string::npos) << dry;
    EXPECT_NE(dry.find("trelomat-cli: 1 file to change, 2 lines to change, 1 file skipped "
                       "(dry run)\r\n"),
              std::string::npos)
        << dry;

    const std::string real = onTerminal({"convert", root, notes});
    EXPECT_NE(real.find("trelomat-cli: 2 files rewritten, 2 lines changed, 1 file skipped\r\n"),
              std::string::npos)
        << real;
    EXPECT_NE(onTerminal({"convert", root, root + "/missing.txt"})
                  .find("2 files rewritten, 0 lines changed, 0 files skipped, 1 failed\r\n"),
              std::string::npos);
}
