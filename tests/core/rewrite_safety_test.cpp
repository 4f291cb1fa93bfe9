#include "core/conversion_run.h"
#include "core/preview.h"
#include "support/failing_file_system.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::runCommand;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

RunOptions withBackups() {
    RunOptions options;
    options.backup = true;
    return options;
}

struct stat statOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Every failure of a run, as "index: message".
std::vector<std::string> failuresOf(const std::vector<RunJob>& jobs, const RunOptions& options,
                                    FileSystem& fs = FileSystem::real()) {
    std::vector<std::string> failures;
    convertFiles(jobs, options,
                 {.failed =
                      [&failures](size_t job, const IoError& error) {
                          failures.push_back(std::to_string(job) + ": " + error.what());
                          return true;
                      },
                  .progress = {}},
                 fs);
    return failures;
}

// The real file system, with a step of the test's own just before one kind of call.
class SteppedFileSystem : public FileSystem {
public:
    std::function<void(const char* path)> beforeOpen = [](const char*) {};
    std::function<void(const char* name)> beforeOpenAt = [](const char*) {};
    std::function<void()> beforeWrite = [] {};

    int open(const char* path, int flags, mode_t mode) override {
        beforeOpen(path);
        return FileSystem::open(path, flags, mode);
    }
    int openat(int dirFd, const char* path, int flags, mode_t mode) override {
        beforeOpenAt(path);
        return FileSystem::openat(dirFd, path, flags, mode);
    }
    ssize_t write(int fd, const void* buffer, size_t size) override {
        beforeWrite();
        return FileSystem::write(fd, buffer, size);
    }
};

// Runs `body` in a child process as the user nobody with nobody's group only; its exit status.
int asNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The file's ACL as getfacl prints it, numeric and without the header.
std::string aclOf(const fs::path& path) {
    return runCommand("/usr/bin/getfacl", {"--omit-header", "--numeric", path.string()}).out;
}

bool haveAclTools() {
    return fs::exists("/usr/bin/setfacl") && fs::exists("/usr/bin/getfacl");
}

} // namespace

// With backups the old file itself becomes FILE.bak: its bytes, line ends and inode. A file
// with a second name is copied instead, so the backup is never another name's live file.
TEST(RewriteSafety, TheBackupIsTheOldFileByteForByte) {
    TempDir dir;
    const std::string before = "{10}{50}Pierwszy\r{60}{90}Drugi\r{100}{150}Trzeci\r";
    const auto single = dir.write("single.txt", before);
    const auto shared = dir.write("shared.txt", "[1][2]a\rb\n[3][4]c");
    fs::create_hard_link(shared, dir.path() / "other-name");
    const ino_t singleInode = statOf(single).st_ino;
    const ino_t sharedInode = statOf(shared).st_ino;

    EXPECT_EQ(failuresOf({{single.string(), 0}, {shared.string(), 0}}, withBackups()),
              std::vector<std::string>{});
    EXPECT_EQ(readBytes(dir.path() / "single.txt.bak"), before);
    EXPECT_EQ(statOf(dir.path() / "single.txt.bak").st_ino, singleInode);
    EXPECT_EQ(readBytes(single), "{10}{50}Pierwszy\r\n{60}{90}Drugi\r\n{100}{150}Trzeci\r\n");

    EXPECT_EQ(readBytes(dir.path() / "shared.txt.bak"), "[1][2]a\rb\n[3][4]c");
    EXPECT_NE(statOf(dir.path() / "shared.txt.bak").st_ino, sharedInode);
    EXPECT_EQ(readBytes(dir.path() / "other-name"), "[1][2]a\rb\n[3][4]c");
    EXPECT_EQ(statOf(dir.path() / "other-name").st_ino, sharedInode);
    EXPECT_EQ(readBytes(shared), "[1][2]ab\r\n[3][4]c\r\n");
}

// The folder of the named path is a link swapped to another folder while the run works: every
// step stays in the folder it resolved first, so neither folder gets the other's content and
// neither keeps a temporary.
TEST(RewriteSafety, AFolderSwappedDuringTheRunSendsNoStepElsewhere) {
    TempDir dir;
    const auto mine = dir.write("mine/a.txt", "[1][2]mine ,text\n");
    const auto victim = dir.write("victim/a.txt", "[1][2]victim ,text\n");
    const auto link = dir.path() / "link";
    fs::create_directory_symlink(dir.path() / "mine", link);
    SteppedFileSystem stepped;
    std::atomic<bool> swapped = false;
    const auto swap = [&](const char*) {
        if (swapped.exchange(true))
            return;
        fs::remove(link);
        fs::create_directory_symlink(dir.path() / "victim", link);
    };
    // Swapped once the folder is open, before the file is.
    stepped.beforeOpenAt = swap;
    EXPECT_EQ(failuresOf({{(link / "a.txt").string(), 0}}, withBackups(), stepped),
              std::vector<std::string>{});
    EXPECT_TRUE(swapped);
    EXPECT_EQ(readBytes(mine), "[1][2]mine, text\r\n");
    EXPECT_EQ(readBytes(dir.path() / "mine/a.txt.bak"), "[1][2]mine ,text\n");
    EXPECT_EQ(readBytes(victim), "[1][2]victim ,text\n");
    EXPECT_EQ(namesIn(dir.path() / "mine"), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
    EXPECT_EQ(namesIn(dir.path() / "victim"), std::vector<std::string>{"a.txt"});
}

// The file is swapped for a link between its check and its open: the run refuses it, and the
// link stays a link to an untouched file.
TEST(RewriteSafety, AFileSwappedForALinkIsNeverReplaced) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]a ,b\n");
    const auto elsewhere = dir.write("elsewhere.txt", "[1][2]precious ,text\n");
    SteppedFileSystem stepped;
    stepped.beforeOpenAt = [&](const char* name) {
        if (std::strcmp(name, "a.txt") != 0 || fs::is_symlink(path))
            return;
        fs::remove(path);
        fs::create_symlink(elsewhere, path);
    };
    const auto failures = failuresOf({{path.string(), 0}}, withBackups(), stepped);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readBytes(elsewhere), "[1][2]precious ,text\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "elsewhere.txt"}));
}

// A link to a file on another file system: the file gets the new content, the backup (a copy,
// since no file can have names on two file systems) lies beside the link, and both file systems
// are synced before the file counts as rewritten.
TEST(RewriteSafety, ALinkToAnotherFileSystemHasItsBackupBesideItAndBothAreSynced) {
    TempDir dir;
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm) || statOf(shm).st_dev == statOf(dir.path()).st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    const auto target = dir.write("a.txt", "[1][2]a ,b\n");
    const fs::path linkFolder = shm / ("trelomat-test-" + std::to_string(::getpid()));
    fs::create_directory(linkFolder);
    fs::create_symlink(target, linkFolder / "a.txt");

    class Syncs : public FileSystem {
    public:
        std::vector<dev_t> devices;
        int syncfs(int fd) override {
            struct stat info {};
            ::fstat(fd, &info);
            devices.push_back(info.st_dev);
            return FileSystem::syncfs(fd);
        }
    } syncs;
    EXPECT_EQ(failuresOf({{(linkFolder / "a.txt").string(), 0}}, withBackups(), syncs),
              std::vector<std::string>{});
    EXPECT_TRUE(fs::is_symlink(linkFolder / "a.txt"));
    EXPECT_EQ(readBytes(target), "[1][2]a, b\r\n");
    EXPECT_EQ(readBytes(linkFolder / "a.txt.bak"), "[1][2]a ,b\n");
    EXPECT_EQ(namesIn(linkFolder), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
    for (const dev_t device : {statOf(dir.path()).st_dev, statOf(linkFolder).st_dev})
        EXPECT_NE(std::find(syncs.devices.begin(), syncs.devices.end(), device),
                  syncs.devices.end());
    fs::remove_all(linkFolder);
}

// What the run finds under its lock counts, not what the list saw: a file that is no longer a
// subtitle file is left as it is and reported as such, not as rewritten.
TEST(RewriteSafety, AFileThatIsNoLongerASubtitleFileIsLeftAsItIs) {
    TempDir dir;
    const auto notes = dir.write("notes.txt", "Lista zakupów ,mleko\n");
    const auto subtitles = dir.write("b.txt", "[1][2]a ,b\n");
    std::vector<size_t> notSubtitles, rewritten;
    convertFiles({{notes.string(), 0}, {subtitles.string(), 0}}, withBackups(),
                 {.failed = {},
                  .progress = {},
                  .rewritten = [&](size_t job, size_t) { rewritten.push_back(job); },
                  .notSubtitle = [&](size_t job) { notSubtitles.push_back(job); }});
    EXPECT_EQ(notSubtitles, std::vector<size_t>{0});
    EXPECT_EQ(rewritten, std::vector<size_t>{1});
    EXPECT_EQ(readBytes(notes), "Lista zakupów ,mleko\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"b.txt", "b.txt.bak", "notes.txt"}));
}

// Whatever goes wrong with one file, memory running out or a line too long to hold, is that
// file's failure: nothing of it is left, and the next file is done.
TEST(RewriteSafety, AnyFailureOfOneFileIsThatFilesAlone) {
    TempDir dir;
    const std::string tooLong = "[1][2]" + std::string(kLongestLine, 'x') + "\n";
    const auto huge = dir.write("huge.txt", tooLong);
    const auto starved = dir.write("starved.txt", "[1][2]a ,b\n");
    const auto fine = dir.write("fine.txt", "[1][2]c ,d\n");
    SteppedFileSystem stepped;
    std::atomic<bool> thrown = false;
    stepped.beforeWrite = [&] {
        if (fs::exists(dir.path() / "starved.txt.$$$") && !thrown.exchange(true))
            throw std::bad_alloc();
    };
    EXPECT_EQ(failuresOf({{huge.string(), 0}, {starved.string(), 0}, {fine.string(), 0}},
                         withBackups(), stepped),
              (std::vector<std::string>{"0: Line longer than 64 MiB", "1: Out of memory"}));
    EXPECT_TRUE(thrown);
    EXPECT_EQ(readBytes(starved), "[1][2]a ,b\n");
    EXPECT_EQ(readBytes(fine), "[1][2]c, d\r\n");
    EXPECT_EQ(fs::file_size(huge), tooLong.size());
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"fine.txt", "fine.txt.bak", "huge.txt", "starved.txt"}));
}

// A name near the limit still converts: the temporary's own name is cut to fit. Only a backup
// whose name cannot fit fails that file, before anything is written.
TEST(RewriteSafety, NamesNearTheLimit) {
    TempDir dir;
    const std::string longest = std::string(251, 'n') + ".txt";
    const std::string tooLongForABackup = std::string(248, 'b') + ".txt";
    const auto a = dir.write(longest, "[1][2]a ,b\n");
    EXPECT_EQ(failuresOf({{a.string(), 0}}, RunOptions{}), std::vector<std::string>{});
    EXPECT_EQ(readBytes(a), "[1][2]a, b\r\n");

    const auto b = dir.write(tooLongForABackup, "[1][2]a ,b\n");
    EXPECT_EQ(failuresOf({{b.string(), 0}}, withBackups()),
              std::vector<std::string>{"0: File name too long for its backup"});
    EXPECT_THROW(previewFile({b.string(), 0}, withBackups()), IoError);
    EXPECT_EQ(readBytes(b), "[1][2]a ,b\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{tooLongForABackup, longest}));
}

// The new file and a copied backup take the old file's ACL, so a user it shuts out stays out.
TEST(RewriteSafety, TheFilesAclIsKept) {
    if (!haveAclTools())
        GTEST_SKIP() << "needs setfacl";
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]a ,b\n");
    fs::create_hard_link(path, dir.path() / "second-name"); // so the backup is a copy
    ASSERT_EQ(
        runCommand("/usr/bin/setfacl", {"-m", "u:65534:---,g:65534:r--,o::r--", path.string()})
            .status,
        0);
    const std::string acl = aclOf(path);
    ASSERT_NE(acl.find("user:65534:---"), std::string::npos) << acl;
    EXPECT_EQ(failuresOf({{path.string(), 0}}, withBackups()), std::vector<std::string>{});
    EXPECT_EQ(readBytes(path), "[1][2]a, b\r\n");
    EXPECT_EQ(aclOf(path), acl);
    EXPECT_EQ(aclOf(dir.path() / "a.txt.bak"), acl);
}

// A user who may not give the new file the old one's group takes the group's rights away, and
// others keep only what the group had: in the bits and in the ACL alike.
TEST(RewriteSafety, AGroupThatCannotBeGivenGivesNothingBackThroughTheAcl) {
    if (::geteuid() != 0 || !haveAclTools())
        GTEST_SKIP() << "needs root to become another user, and setfacl";
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]a ,b\n");
    ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(path.c_str(), kNobody, 0), 0);
    ASSERT_EQ(runCommand("/usr/bin/setfacl", {"-m", "u::rw-,g::rw-,g:1:rw-,o::r--", path.string()})
                  .status,
              0);
    EXPECT_EQ(asNobody([&] {
                  try {
                      runConversion({{path.string(), 0}}, RunOptions{});
                      return 0;
                  } catch (...) {
                      return 3;
                  }
              }),
              0);
    EXPECT_EQ(readBytes(path), "[1][2]a, b\r\n");
    EXPECT_EQ(statOf(path).st_gid, kNobody);
    EXPECT_EQ(aclOf(path), "user::rw-\ngroup::---\ngroup:1:---\nmask::---\nother::r--\n\n");
    EXPECT_EQ(statOf(path).st_mode & 07777, 0604u);
}

// A dry run refuses what the run would refuse: a folder the user may not write, a backup that
// cannot be made; the file is not touched either way.
TEST(RewriteSafety, ThePreviewChecksWhatTheRunNeeds) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]a ,b\n");
    fs::create_directory(dir.path() / "a.txt.bak");
    try {
        previewFile({path.string(), 0}, withBackups());
        ADD_FAILURE() << "a folder named like the backup";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "I/O error 21");
    }
    EXPECT_EQ(failuresOf({{path.string(), 0}}, withBackups()),
              std::vector<std::string>{"0: I/O error 21"});
    fs::remove(dir.path() / "a.txt.bak");

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); // nobody may read, not write, the folder
    const auto refused = [&](const std::function<void()>& step) {
        return asNobody([&] {
            try {
                step();
                return 0;
            } catch (const IoError& error) {
                return std::string(error.what()) == "File access denied" ? 1 : 2;
            }
        });
    };
    EXPECT_EQ(refused([&] { previewFile({path.string(), 0}, RunOptions{}); }), 1);
    EXPECT_EQ(refused([&] { runConversion({{path.string(), 0}}, RunOptions{}); }), 1);
    EXPECT_EQ(readBytes(path), "[1][2]a ,b\n");
}
