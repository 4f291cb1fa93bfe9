#pragma once

#include "core/file_system.h"

#include <sys/stat.h>

namespace trelomat {

// A regular file opened for reading, and what fstat said of it.
struct RegularFile {
    FileHandle handle;
    struct stat info {};

    explicit operator bool() const noexcept { return static_cast<bool>(handle); }
};

// What openRegularFile does with the name before it opens it.
enum class NameCheck {
    None,      // open it at once
    StatFirst, // do not open a name that stat says is no regular file: opening a device can
               // act on it (a tape rewinds)
};

// Opens the regular file at `path` for reading. The open never blocks nor makes the file the
// controlling terminal (O_NONBLOCK, O_NOCTTY, O_CLOEXEC), and the opened file is checked, so a
// FIFO or device put in the name's place is never read. A link is followed. On failure the
// handle is empty and errno tells why: the failed call's error, EISDIR for a directory, EINVAL
// for anything else that is no regular file (a FIFO, socket or device).
RegularFile openRegularFile(FileSystem& fs, const char* path, NameCheck check = NameCheck::None);

// The same for `path` relative to the directory open at `dirFd`; `flags` adds to the open's
// flags (O_NOFOLLOW refuses a link).
RegularFile openRegularFileAt(FileSystem& fs, int dirFd, const char* path, int flags = 0);

} // namespace trelomat
