#include "core/errors.h"
#include "core/file_system.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace trelomat;
using testing_support::TempDir;

// The error of a real failed call carries the code and the message the user is shown.
TEST(IoError, AFailedCallShowsItsMessage) {
    TempDir dir;
    const auto file = dir.write("f.txt", "x");
    struct Failure {
        const char* call;
        std::function<int()> fail; // makes the call fail; returns -1
        int code;
        const char* message;
    };
    const std::vector<Failure> failures = {
        {"open of a missing file", [&] { return ::open((dir.path() / "no").c_str(), O_RDONLY); }, 2,
         "File not found"},
        {"open with no descriptor left",
         [&] {
             rlimit saved{};
             ::getrlimit(RLIMIT_NOFILE, &saved);
             const rlimit none{0, saved.rlim_max};
             ::setrlimit(RLIMIT_NOFILE, &none);
             const int fd = ::open(file.c_str(), O_RDONLY);
             const int error = errno;
             ::setrlimit(RLIMIT_NOFILE, &saved);
             errno = error;
             return fd;
         },
         4, "Too many open files"},
        {"execute permission of a plain file", [&] { return ::access(file.c_str(), X_OK); }, 5,
         "File access denied"},
        {"hard link to a directory",
         [&] { return ::link(dir.path().c_str(), (dir.path() / "l").c_str()); }, 5,
         "File access denied"},
        {"write to a full device",
         [] {
             FileHandle full(FileSystem::real(), ::open("/dev/full", O_WRONLY));
             return static_cast<int>(::write(full.get(), "x", 1));
         },
         101, "Disk full"},
        // An errno with no message of its own keeps its number.
        {"read of a directory",
         [&] {
             FileHandle folder(FileSystem::real(), ::open(dir.path().c_str(), O_RDONLY));
             char byte;
             return static_cast<int>(::read(folder.get(), &byte, 1));
         },
         EISDIR, "I/O error 21"},
    };
    for (const Failure& f : failures) {
        errno = 0;
        ASSERT_EQ(f.fail(), -1) << f.call;
        const IoError error = IoError::fromErrnoValue(errno);
        EXPECT_EQ(error.code(), f.code) << f.call;
        EXPECT_STREQ(error.what(), f.message) << f.call;
    }

    // Failures no call here can cause, and EIO, whose number 5 is also a code with a message.
    const std::vector<std::tuple<int, int, const char*>> errnos = {
        {ENFILE, 4, "Too many open files"}, {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},   {EDQUOT, 101, "Disk full"},
        {EIO, EIO, "I/O error 5"},
    };
    for (const auto& [errnoValue, code, message] : errnos) {
        EXPECT_EQ(ioErrorCodeFromErrno(errnoValue), code) << errnoValue;
        EXPECT_STREQ(IoError::fromErrnoValue(errnoValue).what(), message) << errnoValue;
    }
    EXPECT_EQ(ioErrorCodeFromErrno(ENOENT), 2);
    EXPECT_EQ(ioErrorCodeFromErrno(EMFILE), 4);
    EXPECT_EQ(ioErrorCodeFromErrno(EACCES), 5);
    EXPECT_EQ(ioErrorCodeFromErrno(ENOSPC), 101);

    // Codes of the old tool's table that no failed call gives; an error made with one still
    // reads as before.
    const std::vector<std::pair<int, const char*>> codes = {
        {3, "Invalid filename"},
        {100, "Read beyond end of file"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
    };
    for (const auto& [code, message] : codes)
        EXPECT_EQ(ioErrorMessage(code), message) << code;
}
