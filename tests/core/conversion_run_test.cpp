/*
 * Tests runConversion and convertFiles on real temporary files. They cover how lines are
 * rewritten, conversion between frames and tenths at the chosen rate, backups, permission bits and
 * owner, waiting on a file another run has locked, duplicate names, failures and progress.
 * runConversion throws the first IoError it meets, while convertFiles reports each failure to a
 * RunObserver whose failed callback decides whether the run goes on. A FailingFileSystem passed as
 * the last argument makes a chosen call fail by count or by path. A first pass with no fault
 * counts the calls a run makes so that each one can be failed in turn. Tests that need root skip
 * without it.
 */
#include "core/conversion_run.h"
#include "core/error_text.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace trelomat;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::namesIn;
using testing_support::readBytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// MPL2 target with 23.976 as the rate for files whose movie rate is unknown.
RunOptions toMpl2() {
    RunOptions options;
    options.format = SubtitleFormat::Mpl2;
    options.fps = 23.976L;
    return options;
}

// MicroDVD target with 25 as the rate for files whose movie rate is unknown.
RunOptions toMicroDvd() {
    RunOptions options;
    options.format = SubtitleFormat::MicroDvd;
    options.fps = 25;
    return options;
}

} // namespace

// fps is the movie's rate given with the job, 0 for none. For "the movie's rate wins": tenths 15
// and 38 at 23.976 are 35.96 and 91.1 frames, written {36}{91}. For "lines ending in CR alone":
// frames 10 and 50 at the default 23.976 are 0.417 s and 2.085 s, written [4][21]. A {1}{1} header
// sets the rate and is itself written as [0][0] with its rate text.
TEST(ConversionRunTest, RewritesEveryLineAndDropsEmptyOnes) {
    struct Case {
        std::string name;
        std::string before;
        Fps fps;
        RunOptions options;
        std::string after;
    };
    const RunOptions plain;
    // plain has no target format, so times keep their form and only the text and line ends are
    // rewritten.
    const std::vector<Case> cases = {
        {"empty lines go, LF becomes CR LF", "[1][3]a\n\n[5][47]b\n", 0, plain,
         "[1][3]a\r\n[5][47]b\r\n"},
        {"last line gets a line end, CRs inside go", "[1][2]a\rb\r\n[3][4]c", 0, plain,
         "[1][2]ab\r\n[3][4]c\r\n"},
        {"only empty lines: no subtitle file, left as it is", "\r\n\n\r\n", 0, plain, "\r\n\n\r\n"},
        {"empty file", "", 0, plain, ""},
        {"default rate 25", "[1][3]x\n[5][47]y\n[81][0]z\n", 0, toMicroDvd(),
         "{2}{8}x\r\n{12}{117}y\r\n{203}{0}z\r\n"},
        {"the movie's rate wins", "[15][38]x\n", 23.976L, toMicroDvd(), "{36}{91}x\r\n"},
        {"prefix alone", "[10][20]\n", 0, toMicroDvd(), "{25}{50}\r\n"},
        {"TMPlayer keeps its times", "00:01:02:Co ?Nie\n", 0, toMicroDvd(), "00:01:02:Co? Nie\r\n"},
        {"clean-up without corrections", "{1}{2}  a  |  b  \n", 0,
         RunOptions{.corrections = {false, false, false, false, false}}, "{1}{2}a|b\r\n"},
        {"frame-rate header kept", "{1}{1}23.976\n{1}{2}x\n", 0, plain,
         "{1}{1}23.976\r\n{1}{2}x\r\n"},
        {"lines ending in CR alone", "{10}{50}Pierwszy\r{60}{90}Drugi\r{100}{150}Trzeci\r", 0,
         toMpl2(), "[4][21]Pierwszy\r\n[25][38]Drugi\r\n[42][63]Trzeci\r\n"},
        {"a header in a file of CR line ends gives the rate", "{1}{1}25.000\r{25}{75}Ala\r", 0,
         toMpl2(), "[0][0]25.000\r\n[10][30]Ala\r\n"},
        {"CR CR LF ends", "[1][2]a\r\r\n[3][4]b\r\r\n", 0, plain, "[1][2]a\r\n[3][4]b\r\n"},
        {"Ctrl-Z is data",
         "[1][2]a\x1a"
         "b\n",
         0, plain,
         "[1][2]a\x1a"
         "b\r\n"},
    };
    // Each case gets a fresh folder so that names left by one case cannot pass for another's.
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.write("napisy.txt", c.before);
        runConversion({{path.string(), c.fps}}, c.options);
        EXPECT_EQ(readBytes(path), c.after) << c.name;
        // Without backups a run leaves only the file itself, so no temporary is left behind.
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"napisy.txt"}) << c.name;
    }
}

// The .bak is written from the bytes read, not from the converted text.
TEST(ConversionRunTest, BackupHoldsTheContentFromBeforeTheLastRun) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[10][20]Ala ,ma\n\n[30][40]x\r");
    RunOptions options = toMicroDvd();
    options.backup = true;
    runConversion({{path.string(), 0}}, options);
    EXPECT_EQ(readBytes(path), "{25}{50}Ala, ma\r\n{75}{100}x\r\n");
    // The backup is the old file, byte for byte: LF ends, the empty line, the last CR.
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[10][20]Ala ,ma\n\n[30][40]x\r");

    // A second run replaces the backup with the content from just before that run, the first run's
    // output.
    runConversion({{path.string(), 0}}, options);
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "{25}{50}Ala, ma\r\n{75}{100}x\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
}

// A byte order mark counts only at the start of the file; one inside a line is kept as text.
TEST(ConversionRunTest, AByteOrderMarkStaysAtTheStart) {
    TempDir dir;
    const std::string before = "\xEF\xBB\xBF[10][20]Ala ,ma\r\n[30][40]\xEF\xBB\xBFx\r\n";
    const auto path = dir.write("a.txt", before);
    RunOptions options = toMicroDvd();
    options.backup = true;
    runConversion({{path.string(), 0}}, options);
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF{25}{50}Ala, ma\r\n{75}{100}\xEF\xBB\xBFx\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), before);
}

// Converting through a symbolic link rewrites its target and leaves the link a link; the target
// keeps its 0640 bits.
TEST(ConversionRunTest, KeepsPermissionBitsAndFollowsLinks) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]  x\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto link = dir.path() / "link.txt";
    fs::create_symlink(path, link);
    // No target format, so only the two spaces go and the LF becomes CR LF.
    runConversion({{link.string(), 0}}, RunOptions{});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(path), "[1][2]x\r\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The backup and the new file are never open to more people than the file was.
TEST(ConversionRunTest, TheBackupAndTheNewFileTakeTheFilesPermissionsAndOwner) {
    // owner and group are passed to chown, where -1 leaves that id as it is.
    struct Case {
        mode_t mode;
        uid_t owner; // -1: this process's
        gid_t group;
    };
    // -1, converted to uid_t, is the value chown takes to leave the owner unchanged.
    const auto me = static_cast<uid_t>(-1);
    std::vector<Case> cases = {{0600, me, static_cast<gid_t>(-1)},
                               {0640, me, static_cast<gid_t>(-1)}};
    if (::geteuid() == 0)
        cases.push_back({0640, 65534, 65534}); // only root may give a file away
    // With umask 022 a file made with default bits would get 0644, so 0600 and 0640 coming out
    // shows they are taken from the old file; the old umask is put back after the loop.
    const mode_t umask = ::umask(022);
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.write("a.txt", "[1][2]a ,b\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        RunOptions options;
        options.backup = true;
        runConversion({{path.string(), 0}}, options);
        EXPECT_EQ(readBytes(path), "[1][2]a, b\r\n");
        EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[1][2]a ,b\n");
        for (const auto& written : {path, dir.path() / "a.txt.bak"}) {
            struct stat after {};
            ASSERT_EQ(::stat(written.c_str(), &after), 0);
            // 07777 keeps the permission bits and drops the file-type bits from st_mode.
            EXPECT_EQ(after.st_mode & 07777, c.mode) << written << " " << std::oct << c.mode;
            EXPECT_EQ(after.st_uid, before.st_uid) << written;
            EXPECT_EQ(after.st_gid, before.st_gid) << written;
        }
    }
    ::umask(umask);
}

// A user who may not give the new files the file's group takes the group's rights away from
// them instead: run as nobody on a file of nobody's with root's group.
TEST(ConversionRunTest, AGroupThatCannotBeGivenGetsNoRights) {
    // Needs root to fork a child that becomes nobody.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]a ,b\n");
    constexpr uid_t nobody = 65534;
    // The folder belongs to nobody so that nobody may make the new file and the backup in it.
    ASSERT_EQ(::chown(dir.path().c_str(), nobody, nobody), 0);
    // The file is nobody's with group 0, a group nobody is not in once its supplementary groups
    // are dropped.
    ASSERT_EQ(::chown(path.c_str(), nobody, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // The child drops its groups and becomes nobody before running. Its exit code tells the parent
    // what happened: 2 if that switch failed, 3 if the run threw, 0 if it succeeded. _exit ends it
    // without running the copied test program's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        RunOptions options;
        options.backup = true;
        try {
            runConversion({{path.string(), 0}}, options);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    // The parent checks the file only after the child has ended.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readBytes(path), "[1][2]a, b\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // 0664 became 0604: the new file got nobody's group, so the group's rights were taken away.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(info.st_uid, nobody);
    EXPECT_EQ(info.st_gid, nobody);
    // The backup is the old file itself, with its own owner, group and bits.
    ASSERT_EQ(::stat((dir.path() / "a.txt.bak").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(info.st_uid, nobody);
    EXPECT_EQ(info.st_gid, 0u);
}

// Another run holds the file: it is waited for a while, then reported and left as it was; a
// file freed within the wait is rewritten.
TEST(ConversionRunTest, AFileAnotherRunHoldsIsWaitedForThenReported) {
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]a ,b\n");
    RunOptions options;
    options.backup = true;
    // An exclusive flock on a separate descriptor plays the other run holding the file.
    const int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    try {
        runConversion({{path.string(), 0}}, options);
        FAIL() << "no error";
    } catch (const IoError& error) {
        // kFileInUse is shown as I/O error 32 in the error box text.
        EXPECT_EQ(error.code(), kFileInUse);
        EXPECT_EQ(errorBoxText(error.what()), "I/O error 32: file in use by another run.");
    }
    EXPECT_EQ(readBytes(path), "[1][2]a ,b\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.txt"});

    // The lock goes when its only descriptor is closed, 300 ms into the second run; that run
    // succeeds, so it waits longer than that.
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(held);
    });
    runConversion({{path.string(), 0}}, options);
    release.join();
    EXPECT_EQ(readBytes(path), "[1][2]a, b\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[1][2]a ,b\n");
}

// The run that held the file put a new one in its place meanwhile: the waiting run rewrites
// the new file, and its backup holds the new file's content, not the one replaced.
TEST(ConversionRunTest, AFileReplacedWhileWaitedForIsRewrittenAnew) {
    // Here the other run renames a new file over the path, then releases its lock on the old one.
    TempDir dir;
    const auto path = dir.write("a.txt", "[1][2]old ,text\n");
    const int held = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread otherRun([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The replacement is written beside the file and renamed over it, so the path then names a
        // new file while the lock stays on the old one.
        const auto replacement = dir.write("a.txt.new", "[1][2]new ,text\n");
        fs::rename(replacement, path);
        ::close(held);
    });
    RunOptions options;
    options.backup = true;
    runConversion({{path.string(), 0}}, options);
    otherRun.join();
    EXPECT_EQ(readBytes(path), "[1][2]new, text\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[1][2]new ,text\n");
}

// Named twice, a file would be rewritten twice: the second pass would convert the first one's
// output again and put it in the backup in place of the old content.
TEST(ConversionRunTest, TheSameFileNamedTwiceIsRewrittenOnce) {
    // Four jobs name a.txt three times, once through a link: one rewrite means the backup holds
    // the original LF text rather than the MicroDVD output of a first pass.
    TempDir dir;
    const auto path = dir.write("a.txt", "[10][20]x\n");
    const auto other = dir.write("b.txt", "[10][20]y\n");
    const auto link = dir.path() / "link.txt";
    fs::create_symlink(path, link);
    RunOptions options = toMicroDvd();
    options.backup = true;
    // Under its own name and through a link, with another file between them.
    runConversion({{path.string(), 0}, {other.string(), 0}, {link.string(), 0}, {path.string(), 0}},
                  options);
    EXPECT_EQ(readBytes(path), "{25}{50}x\r\n");
    EXPECT_EQ(readBytes(dir.path() / "a.txt.bak"), "[10][20]x\n");
    EXPECT_EQ(readBytes(other), "{25}{50}y\r\n");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"a.txt", "a.txt.bak", "b.txt", "b.txt.bak", "link.txt"}));
}

// 2.txt does not exist, so the run fails at the second job.
TEST(ConversionRunTest, TheFirstFailureEndsTheRunAfterFinishingEarlierFiles) {
    TempDir dir;
    const auto first = dir.write("1.txt", "[10][20]a\n");
    const auto third = dir.write("3.txt", "[10][20]c\n");
    const std::vector<RunJob> jobs = {
        {first.string(), 0}, {(dir.path() / "2.txt").string(), 0}, {third.string(), 0}};
    try {
        runConversion(jobs, toMicroDvd());
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(errorBoxText(error.what()), "File not found.");
    }
    EXPECT_EQ(readBytes(first), "{25}{50}a\r\n");
    EXPECT_EQ(readBytes(third), "[10][20]c\n");

    // A caller that goes on gets every failure and the other files done.
    std::vector<std::pair<size_t, std::string>> failures;
    // failed returns true, so the run goes past 2.txt. Job numbers are indices into jobs, so 1 is
    // the missing 2.txt.
    convertFiles(jobs, toMicroDvd(),
                 {.failed =
                      [&](size_t job, const IoError& error) {
                          failures.emplace_back(job, error.what());
                          return true;
                      },
                  .progress = {}});
    // Only the one failure is reported, and no file named 2.txt is created.
    EXPECT_EQ(failures, (std::vector<std::pair<size_t, std::string>>{{1, "File not found"}}));
    EXPECT_EQ(readBytes(third), "{25}{50}c\r\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"1.txt", "3.txt"}));
}

// A file without write permission is refused before anything is written: no backup, no temporary.
TEST(ConversionRunTest, AReadOnlyFileIsRefusedAndUntouched) {
    TempDir dir;
    const auto path = dir.write("ro.txt", "[1][2]a\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    try {
        runConversion({{path.string(), 0}}, RunOptions{});
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
    EXPECT_EQ(readBytes(path), "[1][2]a\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"ro.txt"}));
}

// A folder, even one named like a subtitle file, and a device are both refused with the same
// message as a read-only file.
TEST(ConversionRunTest, DirectoriesAndDevicesAreRefused) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder.txt");
    for (const auto& path : {(dir.path() / "folder.txt").string(), std::string("/dev/null")}) {
        try {
            runConversion({{path, 0}}, RunOptions{});
            FAIL() << path;
        } catch (const IoError& error) {
            EXPECT_STREQ(error.what(), "File access denied") << path;
        }
    }
}

namespace {

// call is the kind of call to fail, error the errno it gets, and message what runConversion's
// IoError must say; an empty message means the run must succeed anyway.
struct Fault {
    Call call;
    int error; // 0 for a write: a short write
    std::string message;
};

} // namespace

// Each line has the tenths i and i+5 and a " ," to correct, so every file changes on conversion.
std::string manyLines(int count) {
    std::string content;
    for (int i = 0; i < count; ++i)
        content += "[" + std::to_string(i) + "][" + std::to_string(i + 5) + "]Linia ,tekst\n";
    return content;
}

// Every call of every kind fails once in turn; whatever fails, each file holds its complete old
// or complete new content, files before the failure are done, and no temporary file is left.
TEST(ConversionRunTest, AnyFailingCallLosesNothing) {
    // The table maps each errno to its message. EMFILE is "Too many open files". ENOSPC, EDQUOT
    // and a short write are "Disk full". EACCES, EROFS and a refused fchmod are "File access
    // denied". Any other errno is "I/O error" with its number.
    const std::vector<Fault> faults = {
        {Call::open, EMFILE, "Too many open files"},
        {Call::open, ENOSPC, "Disk full"},
        {Call::read, EIO, "I/O error 5"},
        {Call::write, ENOSPC, "Disk full"},
        {Call::write, EDQUOT, "Disk full"},
        {Call::write, 0, "Disk full"},
        {Call::close, EIO, "I/O error 5"},
        {Call::fstat, EIO, "I/O error 5"},
        {Call::lstat, ENOENT, "File not found"},
        {Call::access, EACCES, "File access denied"},
        {Call::access, EROFS, "File access denied"},
        {Call::fchmod, EPERM, "File access denied"},
        {Call::syncfs, EIO, "I/O error 5"},
        {Call::rename, EXDEV, "I/O error 18"},
        {Call::stat, EIO, "I/O error 5"},
        {Call::flock, EIO, "I/O error 5"},
        {Call::pread, EIO, "I/O error 5"},
        {Call::link, EPERM, ""}, // the backup is then a copy
        {Call::getxattr, EIO, "I/O error 5"},
    };
    // Long enough to need several reads and writes per file.
    const std::string oldContent = manyLines(6000);
    // A run with no fault gives the new content every converted file must hold.
    TempDir reference;
    const auto expectedPath = reference.write("x.txt", oldContent);
    runConversion({{expectedPath.string(), 0}}, toMicroDvd());
    const std::string newContent = readBytes(expectedPath);

    // Each fault is tried without and with backups, since backups add calls of their own.
    for (const bool backups : {false, true}) {
        RunOptions options = toMicroDvd();
        options.backup = backups;
        const auto run = [&](FailingFileSystem& faulty, TempDir& dir) {
            std::vector<RunJob> jobs;
            for (const char* name : {"a.txt", "b.txt", "c.txt"})
                jobs.push_back({dir.write(name, oldContent).string(), 0});
            std::string message;
            try {
                runConversion(jobs, options, faulty);
            } catch (const IoError& error) {
                message = error.what();
            }
            return std::make_pair(jobs, message);
        };
        // No fault is set here; the run only counts how many calls of each kind three files take.
        FailingFileSystem counting;
        {
            TempDir dir;
            run(counting, dir);
        }
        for (const auto& fault : faults) {
            const std::string kind(callName(fault.call));
            // Without backups no link call happens, so that entry is skipped.
            if (fault.call == Call::link && !backups)
                continue; // only a backup links the old file
            // Each listed call must happen at least once, or its fault would test nothing.
            ASSERT_GT(counting.calls(fault.call), 0) << kind;
            for (int at = 0; at < counting.calls(fault.call); ++at) {
                TempDir dir;
                FailingFileSystem faulty;
                faulty.failAt(fault.call, at, fault.error);
                const auto [jobs, message] = run(faulty, dir);
                const std::string where = kind + " #" + std::to_string(at) + " errno " +
                                          std::to_string(fault.error) +
                                          (backups ? " with backups" : "");
                // A failed close of a file only read, after its content is safe, is no loss.
                if (!message.empty()) {
                    EXPECT_EQ(message, fault.message) << where;
                }
                if (fault.message.empty()) {
                    EXPECT_EQ(message, "") << where;
                }
                // Each file must hold all of the old content or all of the new, and in job order
                // no new file may come after an old one.
                std::vector<std::string> expectedNames;
                bool failedYet = false;
                // A failure splits the jobs: every file before it is done and every file from it
                // on is as it was.
                for (const auto& job : jobs) {
                    const std::string content = readBytes(job.sciezka);
                    const std::string name = fs::path(job.sciezka).filename().string();
                    ASSERT_TRUE(content == oldContent || content == newContent)
                        << where << ": " << name << " is cut short";
                    // An unchanged file is allowed only if the run reported a failure.
                    if (content == oldContent) {
                        EXPECT_FALSE(message.empty()) << where << ": " << name << " not done";
                        failedYet = true;
                    } else {
                        EXPECT_FALSE(failedYet) << where << ": " << name << " done after a failure";
                    }
                    expectedNames.push_back(name);
                    // A backup that could not take its name keeps the old content as FILE.$$$.
                    if (backups && content == newContent)
                        expectedNames.push_back(
                            name + (fs::exists(dir.path() / (name + ".$$$")) ? ".$$$" : ".bak"));
                }
                // Sorted so that the expected names can be compared with namesIn's list.
                std::sort(expectedNames.begin(), expectedNames.end());
                EXPECT_EQ(namesIn(dir.path()), expectedNames) << where;
            }
        }
    }
}

// Every write fails with a full disk, and deleting the temporary afterwards fails as well.
TEST(ConversionRunTest, AFailedDeleteAfterAFailureStillLeavesTheFileWhole) {
    TempDir dir;
    const std::string content = manyLines(100);
    const auto path = dir.write("a.txt", content);
    FailingFileSystem faulty;
    // failFrom is set for writes and for unlinks from their first call on.
    faulty.failFrom(Call::write, 0, ENOSPC);
    faulty.failFrom(Call::unlink, 0, EIO);
    RunOptions options;
    options.backup = true;
    EXPECT_THROW(
        {
            try {
                runConversion({{path.string(), 0}}, options, faulty);
            } catch (const IoError& error) {
                EXPECT_STREQ(error.what(), "Disk full");
                throw;
            }
        },
        IoError);
    // The error reported is the write's "Disk full", not the unlink's, and the file keeps its old
    // content.
    EXPECT_EQ(readBytes(path), content);
}

// A real full disk: a small tmpfs, which only root may mount.
TEST(ConversionRunTest, AFullDiskLeavesTheFileWhole) {
    // A 256 KiB tmpfs on the test folder: with the 100 KiB filler there is not room for both the
    // file and its longer rewrite.
    TempDir dir;
    if (::geteuid() != 0 || ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    // Each converted line gains a CR, so the new content is larger than the old.
    const std::string content = manyLines(4000); // about 100 KB, growing by its CRs
    const auto path = dir.write("a.txt", content);
    const auto filler = dir.write("filler", std::string(100 * 1024, 'x'));
    std::string message;
    try {
        runConversion({{path.string(), 0}}, toMicroDvd());
    } catch (const IoError& error) {
        message = error.what();
    }
    // The real full disk gives the same message as ENOSPC does, and no temporary is left.
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(readBytes(path), content);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt", "filler"}));
    // With room again the same run succeeds.
    fs::remove(filler);
    // Removing the filler frees enough room for the same run to succeed.
    runConversion({{path.string(), 0}}, toMicroDvd());
    EXPECT_NE(readBytes(path), content);
    ::umount(dir.path().c_str());
}

// Files are rewritten two at a time; a failure must still split the run at its job: the files
// before it done, the ones after it as they were, with no temporary left of those rewritten
// while the failing file was read.
TEST(ConversionRunTest, AFailureWhileLaterFilesAreRewrittenSplitsTheRunAtItsJob) {
    // Twelve files, and the open of job 4 fails with EIO after a 50 ms delay. In that time the
    // other worker may rewrite later files, which must be left as they were when the run stops.
    const std::string oldContent = manyLines(200);
    for (const bool goOn : {false, true}) {
        TempDir dir;
        std::vector<RunJob> jobs;
        // Each file is named by its index, so a job's position is plain in the names checked.
        for (int i = 0; i < 12; ++i)
            jobs.push_back({dir.write(std::to_string(i) + ".txt", oldContent).string(), 0});
        // Slow enough for the other worker to rewrite several of the files after it.
        FailingFileSystem faulty;
        // The fourth argument holds the failing open back by 50 ms before it fails.
        faulty.failOn(Call::open, jobs[4].sciezka, EIO, std::chrono::milliseconds(50));
        std::vector<size_t> failures, progress;
        convertFiles(jobs, toMicroDvd(),
                     {.failed =
                          [&](size_t job, const IoError& error) {
                              EXPECT_STREQ(error.what(), "I/O error 5");
                              failures.push_back(job);
                              return goOn;
                          },
                      .progress = [&](size_t done, size_t) { progress.push_back(done); }},
                     faulty);
        EXPECT_EQ(failures, std::vector<size_t>{4});
        // The failed job counts toward progress: stopping gives 1 to 5, going on gives 1 to 12, in
        // order.
        std::vector<size_t> expectedProgress(goOn ? 12 : 5);
        std::iota(expectedProgress.begin(), expectedProgress.end(), 1);
        EXPECT_EQ(progress, expectedProgress);
        std::vector<std::string> names;
        for (size_t i = 0; i < jobs.size(); ++i) {
            // Jobs 0 to 3 are done in both runs; jobs 5 to 11 are done only when failed returns
            // true.
            const bool done = i < 4 || (goOn && i > 4);
            EXPECT_EQ(readBytes(jobs[i].sciezka) == oldContent, !done) << i << " goOn " << goOn;
            names.push_back(fs::path(jobs[i].sciezka).filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(namesIn(dir.path()), names);
    }
}

// Runs whose target format needs a rate for a file with no movie rate, when no default rate is
// set.
TEST(ConversionRunTest, TheDefaultRateIsNeededOnlyForFilesWithoutAMovie) {
    TempDir dir;
    const auto unknown = dir.write("a.txt", "[10][20]a\n");
    const auto known = dir.write("b.txt", "[10][20]b\n");
    RunOptions noDefault = toMicroDvd();
    noDefault.fps = std::nullopt; // the fps choice has no item selected

    // Converting at a rate of 0 would put every line at frame 0: nothing is touched.
    EXPECT_THROW(runConversion({{known.string(), 25}, {unknown.string(), 0}}, noDefault),
                 std::invalid_argument);
    // The known file came first, yet it is untouched too, so the check comes before any file is
    // rewritten.
    EXPECT_EQ(readBytes(known), "[10][20]b\n");
    EXPECT_EQ(readBytes(unknown), "[10][20]a\n");

    // With every rate known no default is needed: tenths 10 and 20 at 25 fps are frames 25 and 50.
    runConversion({{known.string(), 25}}, noDefault);
    EXPECT_EQ(readBytes(known), "{25}{50}b\r\n");
    noDefault.format = std::nullopt;
    // With no target format nothing is converted, so no rate is needed; only the LF end changes.
    runConversion({{unknown.string(), 0}}, noDefault);
    EXPECT_EQ(readBytes(unknown), "[10][20]a\r\n");
}

// A converted file declares the rate its times were converted at, so converting it back finds
// that rate again: there and back gives the file back, its times within one frame.
TEST(ConversionRunTest, AFrameRateHeaderSurvivesARoundTrip) {
    // For "times off the tenths", frames 100 and 200 at 30 fps are 3.33 s and 6.67 s, written
    // [33][67]; back, 3.3 s and 6.7 s at 30 are frames 99 and 201. The header is rewritten with
    // three decimals, and with no header none is added: frames 24 and 72 at 23.976 become [10][30]
    // and come back as {24}{72}.
    struct Case {
        std::string name;
        std::string before;
        Fps movie;
        std::string there, back;
    };
    // Every run has the default rate 23.976; a header or the movie overrides it.
    const std::vector<Case> cases = {
        {"header 25, no movie", "{1}{1}25.000\n{25}{75}Ala\n", 0, "[0][0]25.000\r\n[10][30]Ala\r\n",
         "{1}{1}25.000\r\n{25}{75}Ala\r\n"},
        {"an MPL2 header", "[0][0]25\n[10][30]Ala\n", 0, "{1}{1}25.000\r\n{25}{75}Ala\r\n",
         "[0][0]25.000\r\n[10][30]Ala\r\n"},
        {"times off the tenths", "{1}{1}30\n{100}{200}Ala\n", 0, "[0][0]30.000\r\n[33][67]Ala\r\n",
         "{1}{1}30.000\r\n{99}{201}Ala\r\n"},
        {"the movie's rate wins over the header", "{1}{1}25\n{24}{72}Ala\n", 23.976L,
         "[0][0]23.976\r\n[10][30]Ala\r\n", "{1}{1}23.976\r\n{24}{72}Ala\r\n"},
        {"lines ending in CR alone", "[0][0]25.000\r[10][30]Ala\r", 0,
         "{1}{1}25.000\r\n{25}{75}Ala\r\n", "[0][0]25.000\r\n[10][30]Ala\r\n"},
        {"no header: none is added", "{24}{72}Ala\n", 0, "[10][30]Ala\r\n", "{24}{72}Ala\r\n"},
    };
    // Each case runs in a fresh folder, there and then back.
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = dir.write("napisy.txt", c.before);
        // A file starting with "{" goes to MPL2 and back to MicroDVD; the others go the other way.
        const bool microDvd = c.before.front() == '{';
        runConversion({{path.string(), c.movie}}, microDvd ? toMpl2() : toMicroDvd());
        EXPECT_EQ(readBytes(path), c.there) << c.name;
        RunOptions back = microDvd ? toMicroDvd() : toMpl2();
        // The way back also has 23.976 as its default, replacing toMicroDvd's 25, so the header or
        // the movie must give the rate.
        back.fps = 23.976L;
        runConversion({{path.string(), c.movie}}, back);
        EXPECT_EQ(readBytes(path), c.back) << c.name;
    }
}

// The caller hears, per file, whether its times were converted and whether at the default rate.
TEST(ConversionRunTest, TellsWhichFilesWereConvertedAtTheDefaultRate) {
    // default.txt has no header and no movie rate, header.txt has a header, and movie.txt has a
    // movie rate of 25. same.txt is already MPL2, tmp.txt is TMPlayer, whose times are kept, and
    // none.txt is not a subtitle file.
    TempDir dir;
    const std::vector<RunJob> jobs = {
        {dir.write("default.txt", "{25}{50}a\n").string(), 0},
        {dir.write("header.txt", "{1}{1}25\n{25}{50}a\n").string(), 0},
        {dir.write("movie.txt", "{25}{50}a\n").string(), 25},
        {dir.write("same.txt", "[10][20]a\n").string(), 0},
        {dir.write("tmp.txt", "00:00:01:a\n").string(), 0},
        {dir.write("none.txt", "tekst\n").string(), 0},
    };
    std::vector<std::optional<TimingReport>> reports(jobs.size());
    std::vector<size_t> order;
    // failed returns true so that every job is tried. order.size() equal to job means every
    // earlier job's rewritten call has arrived and this job's has not, so a job's timings come
    // before its rewritten and jobs come in order.
    RunObserver observer{.failed = [](size_t, const IoError&) { return true; },
                         .progress = [](size_t, size_t) {},
                         .rewritten = [&](size_t job, size_t) { order.push_back(job); },
                         .timings =
                             [&](size_t job, const TimingReport& report) {
                                 EXPECT_FALSE(reports[job]);
                                 EXPECT_EQ(order.size(), job) << "heard before `rewritten`";
                                 reports[job] = report;
                             }};
    convertFiles(jobs, toMpl2(), observer);
    struct Expected {
        SubtitleFormat format;
        bool converted, defaultRate;
    };
    // Only the three MicroDVD files are converted, and only default.txt at the default rate; the
    // MPL2 and TMPlayer files get reports without conversion.
    const std::vector<Expected> expected = {
        {SubtitleFormat::MicroDvd, true, true},   {SubtitleFormat::MicroDvd, true, false},
        {SubtitleFormat::MicroDvd, true, false},  {SubtitleFormat::Mpl2, false, false},
        {SubtitleFormat::TmPlayer, false, false},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(reports[i]) << jobs[i].sciezka;
        EXPECT_EQ(reports[i]->format, expected[i].format) << jobs[i].sciezka;
        EXPECT_EQ(reports[i]->converted, expected[i].converted) << jobs[i].sciezka;
        EXPECT_EQ(reports[i]->defaultRate, expected[i].defaultRate) << jobs[i].sciezka;
    }
    // The last job, none.txt, gets no report at all.
    EXPECT_FALSE(reports.back()) << "no subtitle file, nothing rewritten";
}
