/*
 * Exercises SettingsStore, a typed text file under the config home. Each value is one name=dword:,
 * name=sz: or name=hex: line, the unnamed top of the file is the main group, and [name] headers
 * start other groups. The tests cover the default path, round trips of each type, read errors,
 * hand-edited and foreign lines kept byte for byte, and the size and file-type limits on reads.
 * They also cover the three write modes and saves that fail at any injected file-system call,
 * which must leave the old file and no temporary behind. Saves take an exclusive flock on a .lock
 * file beside the settings file, which the locking and concurrency tests rely on.
 */
#include "settings/errors.h"
#include "settings/store.h"
#include "support/config_home.h"
#include "support/failing_file_system.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace trelomat;
using testing_support::ConfigHome;
using testing_support::namesIn;
using testing_support::readBytes;

namespace {

using StoreTest = ConfigHome;

// Runs the action and returns the message of the SettingsError it throws, or "no error". Other
// exceptions propagate and fail the test.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const SettingsError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

// The fixture's temporary directory is XDG_CONFIG_HOME, so the file lands in its Trelomat
// subdirectory. A relative XDG_CONFIG_HOME is ignored and the store falls back to HOME/.config.
TEST_F(StoreTest, LivesUnderXdgConfigHomeOrHomeConfig) {
    EXPECT_EQ(SettingsStore::defaultFile(), config_.path() / "Trelomat" / "Trelomat.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    // HOME must be set in the environment for this test to run.
    const std::string home = std::getenv("HOME");
    EXPECT_EQ(SettingsStore::defaultFile(),
              std::filesystem::path(home) / ".config/Trelomat/Trelomat.ini");
}

// Main-group values come first with no header line. The second group's header is appended after
// them, and values keep the order they were given in.
TEST_F(StoreTest, WritesReadableTypedText) {
    SettingsStore store(file());
    store.write(kMainGroup,
                {{"kolory", std::int32_t{1}},
                 {"fps", std::int32_t{-1}},
                 {"sciezka", std::string("/home/ola")}},
                WriteMode::CreateGroup);
    // Each byte is written as two lowercase hex digits, separated by commas.
    store.write("aktualizacja", {{"aktualizacja", Binary{0, 0, 0, 0, 0, 0xf9, 0xe5, 0x40}}},
                WriteMode::CreateGroup);
    EXPECT_EQ(content(), "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, "
                         "name=hex:<bytes>\n"
                         "kolory=dword:1\n"
                         "fps=dword:-1\n"
                         "sciezka=sz:/home/ola\n"
                         "[aktualizacja]\n"
                         "aktualizacja=hex:00,00,00,00,00,f9,e5,40\n");
}

// Covers the edge values of each type: both int32 ends, empty text, bytes above 0x7f, control
// characters, a literal backslash-x sequence, an embedded NUL and an empty byte list. All must
// read back exactly.
TEST_F(StoreTest, EveryValueComesBackWithItsType) {
    const std::vector<NamedValue> values = {
        {"min", std::int32_t{INT32_MIN}},
        {"max", std::int32_t{INT32_MAX}},
        {"zero", std::int32_t{0}},
        {"empty", std::string()},
        {"utf8", std::string("/home/ola/Filmy/Żółw")},
        {"cp1250", std::string("/mnt/\xaf\xf3\xb3w")},
        {"escapes", std::string("a\\b\nc\rd\te\x7f \\x41 ")},
        {"nul", std::string("a\0b", 3)},
        {"bytes", Binary{0x00, 0xff, 0x10}},
        {"nothing", Binary{}},
    };
    // The newline count checked below is the header line, plus the group header, plus one line per
    // value: 1 + 1 + 10 = 12. So newlines, CRs and NULs inside values must be escaped on write.
    SettingsStore(file()).write("grupa", values, WriteMode::CreateGroup);
    const auto group = SettingsStore(file()).readGroup("grupa");
    ASSERT_TRUE(group);
    for (const auto& [name, value] : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            EXPECT_EQ(group->dword(name), *number) << name;
        else if (const auto* text = std::get_if<std::string>(&value))
            EXPECT_EQ(group->string(name), *text) << name;
        else
            EXPECT_EQ(group->binary(name), std::get<Binary>(value)) << name;
    }
    // Each value stays on one line of the file.
    EXPECT_EQ(std::ranges::count(content(), '\n'), 1 + 1 + values.size());
}

// Each value is malformed in its own way: a string read as a dword, non-numeric digits, no type
// prefix, a number needing 33 bits, an odd count of hex digits, and an unknown escape in a string.
TEST_F(StoreTest, ReadingReportsMissingValuesAndOtherTypes) {
    writeFile("a=sz:1\nb=dword:x\nc=1\nd=dword:4294967296\ne=hex:0\nf=sz:bad\\q\n"
              "g=dword:4294967295\nh=hex:\n");
    const auto group = SettingsStore(file()).readGroup(kMainGroup);
    ASSERT_TRUE(group);
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_EQ(messageOf([&] { group->dword(name); }),
                  std::string("Invalid data type for '") + name + "'");
    EXPECT_EQ(messageOf([&] { group->binary("e"); }), "Invalid data type for 'e'");
    EXPECT_EQ(messageOf([&] { group->string("f"); }), "Invalid data type for 'f'");
    EXPECT_EQ(messageOf([&] { group->string("g"); }), "Invalid data type for 'g'");
    // 4294967295 fits in 32 unsigned bits and reads as the int32 with the same bits, -1. One more,
    // as d shows, is rejected.
    EXPECT_EQ(group->dword("g"), -1) << "an unsigned DWORD written by hand";
    EXPECT_EQ(group->binary("h"), Binary{});
    // A missing dword or binary is an error, while a missing string is not.
    EXPECT_EQ(messageOf([&] { group->dword("x"); }), "Failed to get data for 'x'");
    EXPECT_EQ(messageOf([&] { group->binary("x"); }), "Failed to get data for 'x'");
    EXPECT_EQ(group->string("x"), "") << "a missing string reads as empty";
}

// On a missing file, exists() is false and no group reads. Once the file exists, the main group is
// always there even if the file has only another group.
TEST_F(StoreTest, AbsentFileOrGroupReadsAsNothing) {
    SettingsStore store(file());
    EXPECT_FALSE(store.exists());
    EXPECT_FALSE(store.readGroup(kMainGroup));
    writeFile("[aktualizacja]\n");
    EXPECT_TRUE(store.exists());
    EXPECT_TRUE(store.readGroup(kMainGroup)) << "the file itself is the main group";
    // Group names match without regard to case.
    EXPECT_TRUE(store.readGroup("AKTUALIZACJA"));
    EXPECT_FALSE(store.readGroup("inna"));
}

// The file uses CR LF, a comment, spaces around '=' and a key in other case. The rewrite puts the
// Kolory line in canonical lowercase form and adds kroj after the last main-group value, before
// the blank line. Every other line and each CR LF end stays.
TEST_F(StoreTest, HandEditsSurviveARewrite) {
    writeFile("# moje\r\nKolory = dword:0\r\nobce=sz:zostaje\r\n\r\n[aktualizacja]\r\n"
              "pomijaj=sz:Wersja 9\r\n\r\n[inna]\r\nx=dword:3\r\n");
    SettingsStore store(file());
    store.write(kMainGroup, {{"kolory", std::int32_t{1}}, {"kroj", std::int32_t{1}}},
                WriteMode::CreateGroup);
    // A file with CR LF line ends keeps them, also on the lines the save writes.
    EXPECT_EQ(content(), "# moje\r\nkolory=dword:1\r\nobce=sz:zostaje\r\nkroj=dword:1\r\n\r\n"
                         "[aktualizacja]\r\npomijaj=sz:Wersja 9\r\n\r\n[inna]\r\nx=dword:3\r\n");
}

// Three saves in a row must leave the foreign lines byte-identical. So a line's end is split off
// only as one CR LF or one LF, and "[ inna ]  " with spaces still names the group inna.
TEST_F(StoreTest, SavesNeverChangeLinesTheyDoNotOwnWhateverTheirEnd) {
    // "[x]\r\r" is no group header: its second CR is part of the line. Were one CR lost per
    // save, it would become one and capture the values after it.
    const std::string foreign = "[x]\r\r\nkroj=dword:0\r\r\n; uwaga\r\r\r\n[ inna ]  \n";
    writeFile("kolory=dword:0\n" + foreign);
    SettingsStore store(file());
    for (int save = 1; save <= 3; ++save) {
        store.write(kMainGroup, {{"kolory", std::int32_t{save}}}, WriteMode::CreateGroup);
        EXPECT_EQ(content(), "kolory=dword:" + std::to_string(save) + "\n" + foreign) << save;
        EXPECT_FALSE(store.readGroup("x")) << save;
        EXPECT_TRUE(store.readGroup("inna")) << save;
    }
}

// Reads must not block on special files: a FIFO, or a link to one, reads as absent, and a save
// onto a FIFO fails without replacing it. The size limit is inclusive.
TEST_F(StoreTest, OnlyARegularFileOfAtMostOneMegabyteIsRead) {
    std::filesystem::create_directories(file().parent_path());
    SettingsStore store(file());
    // Runs the action; should it block on a FIFO, a writer that closes at once ends the wait.
    const auto inTime = [&](const std::function<void()>& action) {
        // Runs on another thread, so an action stuck in a blocking open can be noticed and cut
        // short after five seconds.
        auto running = std::async(std::launch::async, action);
        if (running.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ::close(::open(file().c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "blocked";
        }
        // get waits for the action to finish and rethrows any exception it threw.
        running.get();
    };
    const auto readInTime = [&] {
        bool read = false;
        inTime([&] { read = store.readGroup(kMainGroup).has_value(); });
        return read;
    };

    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    EXPECT_FALSE(readInTime()) << "a FIFO";
    std::string message;
    inTime([&] {
        message = messageOf([&] {
            store.write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
        });
    });
    EXPECT_EQ(message, "Failed to set data for 'kolory'");
    // The path is still a FIFO after the failed save, so no temporary was renamed over it.
    EXPECT_TRUE(std::filesystem::is_fifo(file())) << "never replaced by a save";
    std::filesystem::remove(file());

    // A link to a FIFO is no better.
    const auto fifo = config_.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link sits in the settings file's place and points to a FIFO elsewhere in the config
    // home.
    std::filesystem::create_symlink(fifo, file());
    EXPECT_FALSE(readInTime()) << "a link to a FIFO";
    std::filesystem::remove(file());

    // Up to 1 MB is read; one byte more is not.
    const std::string values = "kolory=dword:1\n";
    // 15 value bytes, 1048560 semicolons and a newline make exactly 1048576 bytes. The second file
    // has one semicolon more.
    std::string padding(1024 * 1024 - values.size() - 1, ';');
    writeFile(values + padding + "\n");
    EXPECT_TRUE(readInTime()) << "exactly 1 MB";
    writeFile(values + padding + ";\n");
    EXPECT_FALSE(readInTime()) << "1 MB and a byte";
}

// ExistingGroup writes only into a group already there and creates no file. NewGroup writes only
// when the group is absent. The read confirms that the later ExistingGroup write replaced the
// value.
TEST_F(StoreTest, ModesDecideWhetherAGroupIsCreated) {
    SettingsStore store(file());
    EXPECT_FALSE(
        store.write("aktualizacja", {{"pomijaj", std::string("x")}}, WriteMode::ExistingGroup));
    EXPECT_FALSE(store.exists()) << "writing into an absent group creates nothing";
    EXPECT_TRUE(store.write("aktualizacja", {{"pomijaj", std::string("a")}}, WriteMode::NewGroup));
    EXPECT_FALSE(store.write("aktualizacja", {{"pomijaj", std::string("b")}}, WriteMode::NewGroup));
    EXPECT_TRUE(
        store.write("aktualizacja", {{"pomijaj", std::string("c")}}, WriteMode::ExistingGroup));
    EXPECT_EQ(store.readGroup("aktualizacja")->string("pomijaj"), "c");
    EXPECT_FALSE(store.write("inna", {{"x", std::int32_t{1}}}, WriteMode::ExistingGroup));
}

// Writes are capped at five bytes, and the third write fails with ENOSPC. The error names the
// batch's first value although the failure is in writing the file, and only the lock file is left
// beside the unchanged file.
TEST_F(StoreTest, AFailedWriteNamesTheFirstValueAndKeepsTheOldFile) {
    writeFile("kolory=dword:0\n");
    const std::string before = content();
    // Two short writes go through, then the disk is full.
    testing_support::FailingFileSystem full;
    full.limitWrites(5);
    full.failFrom(testing_support::Call::write, 2, ENOSPC);
    SettingsStore store(file(), full);
    EXPECT_EQ(messageOf([&] {
                  store.write(kMainGroup, {{"kolory", std::int32_t{1}}, {"kroj", std::int32_t{1}}},
                              WriteMode::CreateGroup);
              }),
              "Failed to set data for 'kolory'");
    EXPECT_EQ(content(), before);
    EXPECT_EQ(namesIn(file().parent_path()),
              (std::vector<std::string>{"Trelomat.ini", "Trelomat.ini.lock"}));
}

// Each case makes one call fail with EIO, counted from zero among calls of its kind, so open 2 is
// the third open. Whatever fails, the save throws with the first value's name, the file keeps its
// bytes and no temporary remains.
TEST_F(StoreTest, EveryFailingCallOfASaveKeepsTheOldFile) {
    using testing_support::Call;
    // A save opens the lock file, then the settings file to read it, then the temporary.
    const std::pair<Call, int> failures[] = {
        {Call::open, 0},  {Call::flock, 0}, {Call::read, 0},  {Call::open, 2},
        {Call::write, 0}, {Call::fsync, 0}, {Call::close, 0}, {Call::rename, 0},
    };
    // A new file and a new failing file system for each case, so one case's failure cannot carry
    // over to the next.
    for (const auto& [call, nth] : failures) {
        writeFile("; mine\nkolory=dword:0\n");
        testing_support::FailingFileSystem failing;
        failing.failFrom(call, nth, EIO);
        SettingsStore store(file(), failing);
        const std::string what =
            std::string(testing_support::callName(call)) + " " + std::to_string(nth);
        EXPECT_EQ(
            messageOf([&] {
                store.write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
            }),
            "Failed to set data for 'kolory'")
            << what;
        EXPECT_EQ(content(), "; mine\nkolory=dword:0\n") << what;
        // No temporary is left behind; the lock file may stay.
        std::vector<std::string> names = namesIn(file().parent_path());
        std::erase(names, "Trelomat.ini.lock");
        EXPECT_EQ(names, std::vector<std::string>{"Trelomat.ini"}) << what;
    }
}

// flock locks belong to an open file description, so a separate open in this process conflicts
// with the store's lock. Held throughout, the lock makes the save fail with the file unchanged.
// Released after 300 ms, it lets the second save through, so a save waits rather than failing at
// once.
TEST_F(StoreTest, ASaveWaitsForAnotherWritersLockTwoSecondsAtMost) {
    writeFile("kolory=dword:0\n");
    // Another open of the lock file, as another process's would be.
    const std::string lockPath = file().string() + ".lock";
    const int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    SettingsStore store(file());
    const auto save = [&] {
        store.write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
    };
    EXPECT_EQ(messageOf(save), "Failed to set data for 'kolory'");
    EXPECT_EQ(content(), "kolory=dword:0\n");

    // A lock released while the save waits lets it through.
    std::jthread releaser([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::flock(other, LOCK_UN);
    });
    EXPECT_EQ(messageOf(save), "no error");
    EXPECT_EQ(content(), "kolory=dword:1\n");
    // Joined before other is closed, so the releaser never unlocks a closed descriptor.
    releaser.join();
    ::close(other);
}

// The store creates the settings directory through the injected file system, so a refused mkdir
// fails the save and no directory appears.
TEST_F(StoreTest, TheDirectoryIsMadeThroughTheFileSystem) {
    testing_support::FailingFileSystem failing;
    failing.failOn(testing_support::Call::mkdir, file().parent_path().string(), EIO);
    SettingsStore store(file(), failing);
    EXPECT_EQ(messageOf([&] {
                  store.write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
              }),
              "Failed to set data for 'kolory'");
    EXPECT_FALSE(std::filesystem::exists(file().parent_path()));

    // Once the directory is there, a refused mkdir of it does no harm.
    std::filesystem::create_directories(file().parent_path());
    store.write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
    EXPECT_TRUE(store.readGroup(kMainGroup));
}

// A regular file named Trelomat stands where the directory must be made, so the save throws and
// exists() stays false.
TEST_F(StoreTest, AnUnwritablePlaceFailsWithTheMessage) {
    // A regular file where the settings directory belongs cannot be written through, even as root.
    config_.write("Trelomat", "");
    SettingsStore store(file());
    EXPECT_EQ(messageOf([&] {
                  store.write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
              }),
              "Failed to set data for 'kolory'");
    EXPECT_FALSE(store.exists());
}

// The save writes through to the link's target and leaves the link in place. The link is resolved
// with exactly one realPath call on the injected file system.
TEST_F(StoreTest, ALinkedSettingsFileStaysALink) {
    const auto real = config_.write("dotfiles/Trelomat.ini", "kolory=dword:0\n");
    std::filesystem::create_directories(file().parent_path());
    std::filesystem::create_symlink(real, file());
    testing_support::FailingFileSystem seam;
    SettingsStore(file(), seam)
        .write(kMainGroup, {{"kolory", std::int32_t{1}}}, WriteMode::CreateGroup);
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(readBytes(real), "kolory=dword:1\n");
    EXPECT_EQ(seam.calls(testing_support::Call::realPath), 1)
        << "the link is followed through the file system";
}

// Four threads, each with its own store, and three forked children write distinct names, 40 rounds
// each. Every value must be present afterward, so no save may build on a file read before another
// save finished.
TEST_F(StoreTest, ConcurrentWritersLoseNothing) {
    constexpr int kRounds = 40;
    // Threads of one process, as the update worker and the window are.
    {
        // The jthreads join when this block ends, so the thread writes finish before the processes
        // start.
        std::vector<std::jthread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&, t] {
                SettingsStore store(file());
                for (int i = 0; i < kRounds; ++i)
                    store.write(
                        t % 2 ? "aktualizacja" : std::string(kMainGroup),
                        {{"t" + std::to_string(t) + "_" + std::to_string(i), std::int32_t{i}}},
                        WriteMode::CreateGroup);
            });
    }
    // Separate processes, as two running copies of the program are.
    std::vector<pid_t> children;
    for (int p = 0; p < 3; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes, then leaves with _exit, skipping the exit handling it inherited from
        // the test process.
        if (child == 0) {
            SettingsStore store(file());
            for (int i = 0; i < kRounds; ++i)
                store.write(kMainGroup,
                            {{"p" + std::to_string(p) + "_" + std::to_string(i), std::int32_t{i}}},
                            WriteMode::CreateGroup);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that crashed or exited with a nonzero status fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store(file());
    const auto main = store.readGroup(kMainGroup);
    const auto update = store.readGroup("aktualizacja");
    ASSERT_TRUE(main && update);
    // Threads 0 and 2 wrote to the main group, threads 1 and 3 to aktualizacja, and all three
    // processes to the main group.
    for (int i = 0; i < kRounds; ++i) {
        const auto n = std::to_string(i);
        EXPECT_EQ(main->dword("t0_" + n), i);
        EXPECT_EQ(main->dword("t2_" + n), i);
        EXPECT_EQ(update->dword("t1_" + n), i);
        EXPECT_EQ(update->dword("t3_" + n), i);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(main->dword("p" + std::to_string(p) + "_" + n), i);
    }
}
