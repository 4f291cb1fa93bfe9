/*
 * Maps errno values to the program's own I/O error codes and messages, and builds IoError
 * exceptions that carry both. fromErrnoValue converts through ioErrorCodeFromErrno. A code with a
 * name of its own gets that message, and any other code gets the number-only text "I/O error N".
 * The remaining factories attach fixed messages to errno codes.
 */
#include "core/errors.h"

#include <cerrno>

namespace trelomat {

std::string ioErrorMessage(int code) {
    switch (code) {
    case kFileNotFound:
        return "File not found";
    case kInvalidFilename:
        return "Invalid filename";
    case kTooManyOpenFiles:
        return "Too many open files";
    case kFileAccessDenied:
        return "File access denied";
    case kReadBeyondEnd:
        return "Read beyond end of file";
    case kDiskFull:
        return "Disk full";
    case kInvalidNumericInput:
        return "Invalid numeric input";
    default:
        // Any other code, an errno passed through included, is shown only by its number.
        return "I/O error " + std::to_string(code);
    }
}

int ioErrorCodeFromErrno(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return kFileNotFound;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return kFileAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    default:
        // An unmapped errno passes through unchanged, so the code equals the errno.
        return errnoValue;
    }
}

IoError::IoError(int code) : std::runtime_error(ioErrorMessage(code)), code_(code) {}

IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

IoError IoError::fromErrnoValue(int errnoValue) {
    const int code = ioErrorCodeFromErrno(errnoValue);
    // kFileNotFound is tested on its own, so it keeps its named message even when its value equals
    // the errno it came from.
    if (code != errnoValue || code == kFileNotFound)
        return IoError(code);
    return IoError(code, "I/O error " + std::to_string(code));
}

IoError IoError::fileInUse() {
    return IoError(kFileInUse,
                   "I/O error " + std::to_string(kFileInUse) + ": file in use by another run");
}

void IoError::throwLastErrno() {
    // errno is read only here, so no call that may change errno can sit between the failing call
    // and this one.
    throw fromErrnoValue(errno);
}

IoError IoError::lineTooLong() {
    return IoError(EFBIG, "Line longer than 64 MiB");
}

IoError IoError::backupNameTooLong() {
    return IoError(ENAMETOOLONG, "File name too long for its backup");
}

IoError IoError::otherFailure(int errnoValue, const std::string& message) {
    return IoError(errnoValue, message);
}

} // namespace trelomat
