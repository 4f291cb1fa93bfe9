#include "core/regular_file.h"

#include <cerrno>
#include <fcntl.h>

namespace trelomat {

namespace {

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// 0 for a regular file, else the errno that says what it is instead.
int notRegularError(mode_t mode) {
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// Keeps the opened descriptor only when it is a regular file.
RegularFile checked(FileSystem& fs, int fd) {
    RegularFile file{FileHandle(fs, fd)};
    if (!file.handle)
        return file;
    const int error =
        fs.fstat(file.handle.get(), &file.info) != 0 ? errno : notRegularError(file.info.st_mode);
    if (error != 0) {
        file.handle.reset();
        errno = error;
    }
    return file;
}

} // namespace

RegularFile openRegularFile(FileSystem& fs, const char* path, NameCheck check) {
    if (check == NameCheck::StatFirst) {
        struct stat info {};
        if (fs.stat(path, &info) != 0)
            return {};
        if (const int error = notRegularError(info.st_mode)) {
            errno = error;
            return {};
        }
    }
    return checked(fs, fs.open(path, kReadFlags));
}

RegularFile openRegularFileAt(FileSystem& fs, int dirFd, const char* path, int flags) {
    return checked(fs, fs.openat(dirFd, path, kReadFlags | flags));
}

} // namespace trelomat
