/*
 * Tests restoring a file from its FILE.bak backup through restoreBackup, hasBackup and
 * backedUpFiles. Each test builds files in a TempDir, often makes the backup with a real backup
 * run, then checks the bytes, the mode, the names left in the folder and the error text.
 * restoreFailure turns the outcome into a string, so an empty string means success.
 * FailingFileSystem makes one kind of call fail part way, to show that a failure leaves the file
 * and its backup as they were. A held flock shows that a restore refuses a file another run has
 * locked.
 */
#include "core/conversion_run.h"
#include "core/errors.h"
#include "core/restore.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Mixes a colour tag, a space before a comma, a blank line and a lone CR, so the MicroDVD
// conversion surely changes these bytes and the ASSERT_NE after it holds.
constexpr const char* kOld = "[10][20]{c:$ff}Ala ,ma\n\n[30][40]kota\r";

// Converts the file to MicroDVD keeping its backup, as a user's run does.
void convertWithBackup(const fs::path& file) {
    RunOptions options;
    options.format = SubtitleFormat::MicroDvd;
    options.backup = true;
    runConversion({{file.string(), 0}}, options);
}

// The message restoreBackup fails with; empty when it succeeds.
std::string restoreFailure(const fs::path& file, FileSystem& fs = FileSystem::real()) {
    // Only IoError is caught; any other exception leaves the helper and fails the test.
    try {
        restoreBackup(file.string(), fs);
    } catch (const IoError& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(Restore, GivesAConvertedFileItsOldBytesBack) {
    TempDir dir;
    const auto file = dir.write("a.txt", kOld);
    ::chmod(file.c_str(), 0640);
    convertWithBackup(file);
    ASSERT_NE(readBytes(file), kOld);
    EXPECT_TRUE(hasBackup(file.string()));

    EXPECT_EQ(restoreFailure(file), "");
    EXPECT_EQ(readBytes(file), kOld);
    // The mode 0640 set before the run must survive, so a restore keeps the file's mode rather
    // than giving it the mode of a new file.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    // Only a.txt is left: the backup is used up and no temporary remains.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(hasBackup(file.string()));
}

TEST(Restore, WithoutAUsableBackupChangesNothing) {
    TempDir dir;
    const auto file = dir.write("a.txt", "{1}{2}new\r\n");
    // An existing file without a backup and a path that does not exist both fail the same way, and
    // nothing is created.
    EXPECT_EQ(restoreFailure(file), "No backup");
    EXPECT_EQ(restoreFailure(dir.path() / "missing.txt"), "No backup");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});

    // A backup that is a link or a folder is no backup to put back.
    const auto elsewhere = dir.write("elsewhere", "[1][2]old\n");
    fs::create_symlink(elsewhere, dir.path() / "a.txt.bak");
    fs::create_directory(dir.path() / "b.txt.bak");
    const auto other = dir.write("b.txt", "{1}{2}new\r\n");
    // A backup that is a symlink and one that is a folder are both refused; the link stays and its
    // target is not read into the file.
    EXPECT_EQ(restoreFailure(file), "Backup is not a regular file");
    EXPECT_EQ(restoreFailure(other), "Backup is not a regular file");
    EXPECT_FALSE(hasBackup(file.string()));
    EXPECT_EQ(readBytes(file), "{1}{2}new\r\n");
    EXPECT_EQ(readBytes(other), "{1}{2}new\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "a.txt.bak"));
    EXPECT_EQ(readBytes(elsewhere), "[1][2]old\n");

    // Nor is a FILE that is a folder given the backup.
    fs::create_directory(dir.path() / "c.txt");
    dir.write("c.txt.bak", "[1][2]old\n");
    // A FILE that is a folder is refused even though its backup is a regular file, and the backup
    // is kept.
    EXPECT_EQ(restoreFailure(dir.path() / "c.txt"), "File access denied");
    EXPECT_EQ(readBytes(dir.path() / "c.txt.bak"), "[1][2]old\n");
}

TEST(Restore, AFileGoneTakesItsBackupBack) {
    TempDir dir;
    const auto file = dir.write("a.txt", kOld);
    convertWithBackup(file);
    fs::remove(file);
    // With the converted file deleted, the restore recreates it from the backup.
    EXPECT_EQ(restoreFailure(file), "");
    EXPECT_EQ(readBytes(file), kOld);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});

    // A link that leads nowhere stays, and so does the backup.
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "b.txt");
    dir.write("b.txt.bak", "[1][2]old\n");
    // A dangling link at FILE is not replaced, so the link and the backup both stay.
    EXPECT_EQ(restoreFailure(dir.path() / "b.txt"), "File not found");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "b.txt"));
    EXPECT_EQ(readBytes(dir.path() / "b.txt.bak"), "[1][2]old\n");
}

// A link keeps its link: the file it points to gets the backup's bytes and keeps its mode.
TEST(Restore, ALinkStaysALink) {
    TempDir dir;
    fs::create_directory(dir.path() / "store");
    const auto target = dir.write("store/real.txt", kOld);
    ::chmod(target.c_str(), 0604);
    const auto link = dir.path() / "a.txt";
    fs::create_symlink("store/real.txt", link);
    convertWithBackup(link);
    // The backup lies beside the link, not beside its target in store.
    ASSERT_TRUE(fs::exists(dir.path() / "a.txt.bak"));

    EXPECT_EQ(restoreFailure(link), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(target), kOld);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0604));
    // Neither folder keeps a temporary, and store gets no backup.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "store"}));
    EXPECT_EQ(namesIn(dir.path() / "store"), std::vector<std::string>{"real.txt"});
}

// A failure on the way leaves the file and its backup as they were and no temporary.
TEST(Restore, AFailureChangesNothing) {
    TempDir dir;
    const auto file = dir.write("a.txt", "{1}{2}new\r\n");
    dir.write("a.txt.bak", "[1][2]old\n");
    FailingFileSystem syncFails;
    // Every fsync fails with EIO, whose number 5 appears in the message.
    syncFails.failFrom(Call::fsync, 0, EIO);
    EXPECT_EQ(restoreFailure(file, syncFails), "I/O error 5");
    EXPECT_EQ(readBytes(file), "{1}{2}new\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[1][2]old\n");

    fs::create_directory(dir.path() / "store");
    const auto target = dir.write("store/real.txt", "{1}{2}new\r\n");
    fs::create_symlink("store/real.txt", dir.path() / "b.txt");
    dir.write("b.txt.bak", "[1][2]old\n");
    FailingFileSystem renameFails;
    // Rename fails while restoring through a link, so the target keeps its bytes and store has no
    // leftover temporary.
    renameFails.failFrom(Call::rename, 0, EIO);
    EXPECT_EQ(restoreFailure(dir.path() / "b.txt", renameFails), "I/O error 5");
    EXPECT_EQ(readBytes(target), "{1}{2}new\r\n");
    EXPECT_EQ(namesIn(dir.path() / "store"), std::vector<std::string>{"real.txt"});
    EXPECT_EQ(readBytes(dir.path() / "b.txt.bak"), "[1][2]old\n");
}

// A file another run is rewriting is waited for, then left as it is.
TEST(Restore, WaitsForTheRunsLock) {
    TempDir dir;
    const auto file = dir.write("a.txt", "{1}{2}new\r\n");
    dir.write("a.txt.bak", "[1][2]old\n");
    const int held = ::open(file.c_str(), O_RDONLY);
    // The exclusive lock is taken on a separate descriptor. While it is held, restore fails with
    // fileInUse instead of blocking; once it is closed, the same call succeeds.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(restoreFailure(file), IoError::fileInUse().what());
    ::close(held);
    EXPECT_EQ(readBytes(file), "{1}{2}new\r\n");
    EXPECT_EQ(restoreFailure(file), "");
    EXPECT_EQ(readBytes(file), "[1][2]old\n");
}

TEST(Restore, AFolderListsEveryBackup) {
    TempDir dir;
    dir.write("a.txt.bak", "x");
    dir.write("a.txt", "y");
    dir.write("b.srt.bak", "x");
    dir.write("c.txt", "no backup");
    dir.write(".bak", "no name");
    dir.write("sub/d.txt.bak", "x");
    fs::create_directory(dir.path() / "folder.bak");
    const std::string root = dir.path().string();
    // The non-recursive listing skips c.txt (no backup), the bare ".bak" (no name before it),
    // folder.bak (a directory) and sub; the recursive one adds sub/d.txt.
    EXPECT_EQ(backedUpFiles(root, false),
              (std::vector<std::string>{root + "/a.txt", root + "/b.srt"}));
    EXPECT_EQ(backedUpFiles(root, true),
              (std::vector<std::string>{root + "/a.txt", root + "/b.srt", root + "/sub/d.txt"}));
}
