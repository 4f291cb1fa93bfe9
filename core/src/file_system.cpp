#include "core/file_system.h"

#include "core/errors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace trelomat {

int FileSystem::open(const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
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

ssize_t FileSystem::write(int fd, const void* buffer, size_t size) {
    ssize_t n;
    do {
        n = ::write(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

int FileSystem::fsync(int fd) {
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
int FileSystem::rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int FileSystem::unlink(const char* path) {
    return ::unlink(path);
}
int FileSystem::syncfs(int fd) {
    return ::syncfs(fd);
}

FileSystem& FileSystem::real() {
    static FileSystem fs;
    return fs;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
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
    if (fd_ >= 0)
        fs_->close(fd_);
    fd_ = -1;
}

void FileHandle::close() {
    if (fd_ < 0)
        return;
    const int fd = release();
    if (fs_->close(fd) != 0)
        IoError::fromErrno();
}

} // namespace trelomat
