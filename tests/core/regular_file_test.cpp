/*
 * Tests openRegularFile and openRegularFileAt, which open a name only if it is a regular file.
 * Otherwise they return an empty RegularFile with errno set: EISDIR for a folder, EINVAL for a
 * FIFO or a device, or the open's own error. The fixture makes one name of each kind, plus a
 * descriptor on their folder for the variant that opens relative to it. FailingFileSystem counts
 * and fails calls, showing when open is skipped and that a failed check closes what it opened.
 */
#include "core/regular_file.h"
#include "support/failing_file_system.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace trelomat;
using testing_support::Call;
using testing_support::FailingFileSystem;
using testing_support::TempDir;

namespace {

// A folder with one of each kind of name that a reader may meet.
class RegularFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_.write("film.txt", "{1}{2}x");
        std::filesystem::create_directory(dir_.path() / "folder.txt");
        ASSERT_EQ(::mkfifo((dir_.path() / "pipe.txt").c_str(), 0644), 0);
        // The link's target is relative, so it resolves against the link's own folder whether it
        // is reached by full path or through folder_.
        std::filesystem::create_symlink("film.txt", dir_.path() / "link.txt");
        // Following this link reaches a device, not a regular file, so it is refused with EINVAL.
        std::filesystem::create_symlink("/dev/null", dir_.path() / "device.txt");
        // O_DIRECTORY makes the open fail unless the path is a folder; TearDown closes the
        // descriptor after each test.
        folder_ = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder_, 0);
    }
    void TearDown() override { ::close(folder_); }

    std::string path(const char* name) const { return (dir_.path() / name).string(); }

    TempDir dir_;
    int folder_ = -1;
};

struct Case {
    const char* name;
    int error; // 0: opened
};

// A FIFO without a writer would block an ordinary open; none of these returns late.
const Case kCases[] = {
    {"film.txt", 0},      {"link.txt", 0},        {"folder.txt", EISDIR},
    {"pipe.txt", EINVAL}, {"device.txt", EINVAL}, {"missing.txt", ENOENT},
};

} // namespace

TEST_F(RegularFileTest, OpensOnlyARegularFile) {
    for (const auto check : {NameCheck::None, NameCheck::StatFirst}) {
        for (const auto& [name, error] : kCases) {
            errno = 0;
            const RegularFile file = openRegularFile(FileSystem::real(), path(name).c_str(), check);
            EXPECT_EQ(static_cast<bool>(file), error == 0) << name;
            // On success errno is not looked at; on failure it must be exactly the expected code.
            EXPECT_EQ(file ? 0 : errno, error) << name;
            if (file) {
                EXPECT_EQ(file.info.st_size, 7) << name;
                char bytes[8] = {};
                // st_size is 7, the length of "{1}{2}x". The read into an 8-byte buffer must
                // return all 7 bytes, so the handle starts at the beginning of the file, also
                // through the link.
                EXPECT_EQ(::read(file.handle.get(), bytes, sizeof bytes), 7) << name;
            }
        }
    }
}

TEST_F(RegularFileTest, OpensRelativeToAFolder) {
    for (const auto& [name, error] : kCases) {
        errno = 0;
        const RegularFile file = openRegularFileAt(FileSystem::real(), folder_, name);
        EXPECT_EQ(file ? 0 : errno, error) << name;
        // A failed open compares 7 with 7, so only opened files have their size checked.
        EXPECT_EQ(file ? file.info.st_size : 7, 7) << name;
    }
    // O_NOFOLLOW refuses the link and still opens the file itself.
    errno = 0;
    EXPECT_FALSE(openRegularFileAt(FileSystem::real(), folder_, "link.txt", O_NOFOLLOW));
    // With O_NOFOLLOW, POSIX open fails with ELOOP when the last part of the name is a symbolic
    // link.
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(openRegularFileAt(FileSystem::real(), folder_, "film.txt", O_NOFOLLOW));
}

TEST_F(RegularFileTest, ANameThatIsNoRegularFileIsNotOpenedWhenCheckedFirst) {
    FailingFileSystem fs;
    for (const char* name : {"folder.txt", "pipe.txt", "device.txt", "missing.txt"})
        EXPECT_FALSE(openRegularFile(fs, path(name).c_str(), NameCheck::StatFirst)) << name;
    // StatFirst looks the name up before opening it, so no name that is not a regular file, a
    // missing one included, reaches open.
    EXPECT_EQ(fs.calls(Call::open), 0);
    EXPECT_TRUE(openRegularFile(fs, path("film.txt").c_str(), NameCheck::StatFirst));
    EXPECT_EQ(fs.calls(Call::open), 1);
}

TEST_F(RegularFileTest, AFailedCheckClosesTheFileAndKeepsItsError) {
    FailingFileSystem fs;
    // The fstat after the open fails, so the file is closed and errno is still EIO afterwards.
    fs.failAt(Call::fstat, 0, EIO);
    errno = 0;
    EXPECT_FALSE(openRegularFile(fs, path("film.txt").c_str()));
    EXPECT_EQ(errno, EIO);
    errno = 0;
    // With no name check the FIFO is opened without blocking, then refused once fstat shows it is
    // not a regular file.
    EXPECT_FALSE(openRegularFileAt(fs, folder_, "pipe.txt"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(fs.calls(Call::close), 2) << "every descriptor opened is closed";

    // The failure is keyed to the full path, while the call passes only folder_ and a bare name;
    // EACCES comes back as errno.
    fs.failOn(Call::open, (dir_.path() / "film.txt").string(), EACCES);
    errno = 0;
    EXPECT_FALSE(openRegularFileAt(fs, folder_, "film.txt"));
    EXPECT_EQ(errno, EACCES);
}
