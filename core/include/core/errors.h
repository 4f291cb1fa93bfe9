#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace trelomat {

// Error codes of failed file operations, as the run reports them.
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
// The code of a file that another run holds (the number Windows gives a sharing violation).
// On Linux errno 32 is EPIPE, which keeps its own message: "I/O error 32".
inline constexpr int kFileInUse = 32;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kInvalidNumericInput = 106;

// The message for an error code: "File not found", ..., "I/O error 32".
std::string ioErrorMessage(int code);

// The error code for an errno value of a failed system call.
int ioErrorCodeFromErrno(int errnoValue);

// The longest line a run reads, its line end not counted; a longer one fails its file, which
// bounds the memory of a run whatever the files hold.
inline constexpr size_t kLongestLine = size_t{64} << 20;

// A failed file operation; what() is the message for its code.
class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    int code() const noexcept { return code_; }

    // Makes (does not throw) the error of a failed system call from its errno value. An errno
    // that is no code of the table keeps its own number even where a code has the same one: EIO
    // (5) is "I/O error 5", not "File access denied".
    static IoError fromErrnoValue(int errnoValue);
    // Another run holds the file: "I/O error 32: file in use by another run".
    static IoError fileInUse();
    // Throws the IoError for the current errno.
    [[noreturn]] static void throwLastErrno();
    // A line longer than kLongestLine bytes: "Line longer than 64 MiB".
    static IoError lineTooLong();
    // FILE.bak would not fit in a name: "File name too long for its backup".
    static IoError backupNameTooLong();
    // A failure that is no failed file operation, such as memory running out, with its message.
    static IoError otherFailure(int errnoValue, const std::string& message);

private:
    IoError(int code, const std::string& message);
    int code_;
};

// The file is no subtitle file (any more): the run leaves it as it is.
class NotSubtitleFile : public std::runtime_error {
public:
    NotSubtitleFile() : std::runtime_error("not a subtitle file") {}
};

} // namespace trelomat
