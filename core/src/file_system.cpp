/*
 * Wraps the POSIX file calls in one FileSystem object that the rest of the program calls instead
 * of the system, with FileSystem::real() giving the shared instance. open, openat, read, pread,
 * write and flock retry while a signal interrupts them. The other methods return the system's
 * result and leave errno as that call set it. FileHandle owns one descriptor and closes it through
 * the FileSystem it was given. It either closes quietly in reset or reports a failed close in
 * close.
 */
#include "core/file_system.h"

#include "core/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace trelomat {

int FileSystem::open(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        // O_CLOEXEC is added to every open, so the descriptor is not inherited by a program
        // started with exec.
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FileSystem::openat(int dirFd, const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::openat(dirFd, path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t FileSystem::read(int fd, void* buffer, size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t FileSystem::pread(int fd, void* buffer, size_t size, off_t offset) {
    ssize_t n;
    do {
        n = ::pread(fd, buffer, size, offset);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t FileSystem::write(int fd, const void* buffer, size_t size) {
    ssize_t n;
    do {
        // A successful write may be shorter than size; the caller must handle the rest.
        n = ::write(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

int FileSystem::fsync(int fd) {
    // Not retried on EINTR, unlike the reading and writing calls.
    return ::fsync(fd);
}
int FileSystem::close(int fd) {
    return ::close(fd);
}
int FileSystem::fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}
int FileSystem::stat(const char* path, struct stat* info) {
    return ::stat(path, info);
}
int FileSystem::lstat(const char* path, struct stat* info) {
    return ::lstat(path, info);
}
int FileSystem::access(const char* path, int mode) {
    return ::access(path, mode);
}
int FileSystem::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int FileSystem::fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int FileSystem::rename(const char* from, const char* to) {
    // std::rename from cstdio, not the POSIX renameat used by the other method.
    return std::rename(from, to);
}
int FileSystem::mkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}
int FileSystem::flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}
int FileSystem::unlink(const char* path) {
    return ::unlink(path);
}
int FileSystem::syncfs(int fd) {
    return ::syncfs(fd);
}

int FileSystem::fstatat(int dirFd, const char* path, struct stat* info, int flags) {
    return ::fstatat(dirFd, path, info, flags);
}
int FileSystem::faccessat(int dirFd, const char* path, int mode) {
    return ::faccessat(dirFd, path, mode, 0);
}
int FileSystem::renameat(int fromDir, const char* from, int toDir, const char* to) {
    return ::renameat(fromDir, from, toDir, to);
}
int FileSystem::linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return ::linkat(fromDir, from, toDir, to, flags);
}
int FileSystem::unlinkat(int dirFd, const char* path, int flags) {
    return ::unlinkat(dirFd, path, flags);
}
ssize_t FileSystem::fgetxattr(int fd, const char* name, void* value, size_t size) {
    return ::fgetxattr(fd, name, value, size);
}
int FileSystem::fsetxattr(int fd, const char* name, const void* value, size_t size) {
    // Flags 0 create the attribute or replace an existing one.
    return ::fsetxattr(fd, name, value, size, 0);
}

int FileSystem::listDirectory(const char* path, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    DIR* dir = ::opendir(path);
    if (!dir)
        return -1;
    for (;;) {
        // errno is cleared before each readdir because a null result means either the end or an
        // error, and only errno tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const char* name = entry->d_name;
        // "." and ".." are left out, so entries holds only real names.
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            entries.push_back({name, entry->d_type});
    }
    // Saved before closedir, which may change errno.
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        errno = readError;
        return -1;
    }
    return 0;
}

std::string FileSystem::realPath(const char* path) {
    // With a null buffer realpath allocates the result, which must be released with free.
    char* resolved = ::realpath(path, nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

FileSystem& FileSystem::real() {
    // A function-local static: built on the first call, and C++ makes that first construction
    // thread-safe.
    static FileSystem fs;
    return fs;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Guards self-move: without it, reset would close the descriptor and release would then return
    // -1.
    if (this != &other) {
        // The current descriptor is closed first, and the result of that close is ignored.
        reset();
        fs_ = other.fs_;
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileHandle::reset() noexcept {
    // noexcept, so a failed close is not reported; use close() to learn of one.
    if (fd_ >= 0)
        fs_->close(fd_);
    fd_ = -1;
}

void FileHandle::close() {
    if (fd_ < 0)
        return;
    // Released before closing, so the handle is empty even when close fails and throws, and never
    // closes the same number twice.
    const int fd = release();
    if (fs_->close(fd) != 0)
        IoError::throwLastErrno();
}

bool isReadOnly(FileSystem& fs, const char* path, mode_t mode) {
    // Read-only when no write bit is set, or when access denies writing to this process; mode 0444
    // returns true without calling access.
    return (mode & 0222) == 0 || fs.access(path, W_OK) != 0;
}

} // namespace trelomat
