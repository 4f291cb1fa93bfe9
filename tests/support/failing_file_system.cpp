/*
 * Wraps the real file-system seam so tests can inject errors. Each overridden call first goes
 * through fails(), which counts the call and looks for the first recorded fault that matches its
 * kind, its index and, for path faults, its path. On a match the call returns its failure value
 * with errno set; otherwise it forwards to the base FileSystem. failAt, failFrom and failOn only
 * append faults, so when several match, the one added earliest wins. One mutex guards the faults,
 * the counts, the bytes read and the write limit, and it is released before a fault's delay is
 * slept.
 */
#include "support/failing_file_system.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace testing_support {

namespace {

// "dir/" names the same directory as "dir".
std::string_view withoutTrailingSlash(std::string_view path) {
    // Stops at one character so that "/" stays "/" instead of becoming empty, while "a//" becomes
    // "a".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::string_view callName(Call call) {
    // The order must follow the Call enum, since a name is picked by the enumerator's value.
    static constexpr std::array<std::string_view, kCallCount> names = {
        "open",   "read",          "pread",    "write",  "fsync",  "close",  "fstat",
        "stat",   "lstat",         "access",   "fchmod", "fchown", "rename", "unlink",
        "syncfs", "listDirectory", "realPath", "mkdir",  "flock",  "openat"};
    return names[static_cast<std::size_t>(call)];
}

void FailingFileSystem::failAt(Call call, int nth, int error) {
    std::lock_guard lock(mutex_);
    // First and last are both nth, a window of exactly one call.
    faults_.push_back({call, nth, nth, {}, error, {}});
}

void FailingFileSystem::failFrom(Call call, int nth, int error) {
    std::lock_guard lock(mutex_);
    faults_.push_back({call, nth, -1, {}, error, {}});
}

void FailingFileSystem::failOn(Call call, std::string path, int error,
                               std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    // First is 0 and there is no end, so only the path decides which calls of this kind fail.
    faults_.push_back({call, 0, -1, std::move(path), error, delay});
}

void FailingFileSystem::limitWrites(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    writeLimit_ = bytes;
}

int FailingFileSystem::calls(Call call) const {
    std::lock_guard lock(mutex_);
    return calls_[static_cast<std::size_t>(call)];
}

std::size_t FailingFileSystem::bytesRead() const {
    std::lock_guard lock(mutex_);
    return bytesRead_;
}

bool FailingFileSystem::fails(Call call, const char* path) {
    std::unique_lock lock(mutex_);
    // The index is taken before the increment, so the first call is 0, as failAt counts. Failed
    // calls are counted too.
    const int nth = calls_[static_cast<std::size_t>(call)]++;
    const auto fault = std::ranges::find_if(faults_, [&](const Fault& f) {
        // A fault with a path never matches a call made without one, such as the descriptor-based
        // calls, which pass nullptr.
        return f.call == call && nth >= f.first && (f.last < 0 || nth <= f.last) &&
               (f.path.empty() ||
                (path && withoutTrailingSlash(f.path) == withoutTrailingSlash(path)));
    });
    if (fault == faults_.end())
        return false;
    const int error = fault->error;
    const auto delay = fault->delay;
    // Unlocking before the sleep lets calls from other threads go on while this one waits out its
    // delay.
    lock.unlock();
    std::this_thread::sleep_for(delay);
    errno = error;
    return true;
}

int FailingFileSystem::open(const char* path, int flags, mode_t mode) {
    return fails(Call::open, path) ? -1 : FileSystem::open(path, flags, mode);
}

int FailingFileSystem::openat(int dirFd, const char* path, int flags, mode_t mode) {
    return fails(Call::openat, path) ? -1 : FileSystem::openat(dirFd, path, flags, mode);
}

ssize_t FailingFileSystem::read(int fd, void* buffer, size_t size) {
    if (fails(Call::read))
        return -1;
    const ssize_t n = FileSystem::read(fd, buffer, size);
    std::lock_guard lock(mutex_);
    // A negative result, an error, adds nothing to the count.
    bytesRead_ += n > 0 ? static_cast<std::size_t>(n) : 0;
    return n;
}

ssize_t FailingFileSystem::pread(int fd, void* buffer, size_t size, off_t offset) {
    if (fails(Call::pread))
        return -1;
    const ssize_t n = FileSystem::pread(fd, buffer, size, offset);
    std::lock_guard lock(mutex_);
    bytesRead_ += n > 0 ? static_cast<std::size_t>(n) : 0;
    return n;
}

ssize_t FailingFileSystem::write(int fd, const void* buffer, size_t size) {
    // A fault with error 0 leaves errno at 0, which turns into a short write of 0 bytes rather
    // than an error.
    if (fails(Call::write))
        return errno == 0 ? 0 : -1;
    std::size_t limit;
    {
        std::lock_guard lock(mutex_);
        limit = writeLimit_;
    }
    // A limit of 0 means none. Otherwise the size is capped, and the caller sees a short count.
    return FileSystem::write(fd, buffer, limit ? std::min(size, limit) : size);
}

int FailingFileSystem::fsync(int fd) {
    return fails(Call::fsync) ? -1 : FileSystem::fsync(fd);
}

int FailingFileSystem::close(int fd) {
    // The real close runs first, so the descriptor is released even when the call is then reported
    // as failed.
    const int result = FileSystem::close(fd);
    return fails(Call::close) ? -1 : result;
}

int FailingFileSystem::fstat(int fd, struct stat* info) {
    return fails(Call::fstat) ? -1 : FileSystem::fstat(fd, info);
}

int FailingFileSystem::stat(const char* path, struct stat* info) {
    return fails(Call::stat, path) ? -1 : FileSystem::stat(path, info);
}

int FailingFileSystem::lstat(const char* path, struct stat* info) {
    return fails(Call::lstat, path) ? -1 : FileSystem::lstat(path, info);
}

int FailingFileSystem::access(const char* path, int mode) {
    return fails(Call::access, path) ? -1 : FileSystem::access(path, mode);
}

int FailingFileSystem::fchmod(int fd, mode_t mode) {
    return fails(Call::fchmod) ? -1 : FileSystem::fchmod(fd, mode);
}

int FailingFileSystem::fchown(int fd, uid_t owner, gid_t group) {
    return fails(Call::fchown) ? -1 : FileSystem::fchown(fd, owner, group);
}

int FailingFileSystem::rename(const char* from, const char* to) {
    // Only the source path is matched against path faults.
    return fails(Call::rename, from) ? -1 : FileSystem::rename(from, to);
}

int FailingFileSystem::unlink(const char* path) {
    return fails(Call::unlink, path) ? -1 : FileSystem::unlink(path);
}

int FailingFileSystem::syncfs(int fd) {
    return fails(Call::syncfs) ? -1 : FileSystem::syncfs(fd);
}

int FailingFileSystem::listDirectory(const char* path,
                                     std::vector<trelomat::DirectoryEntry>& entries) {
    return fails(Call::listDirectory, path) ? -1 : FileSystem::listDirectory(path, entries);
}

std::string FailingFileSystem::realPath(const char* path) {
    // Failure here is reported as an empty string, with errno holding the error.
    return fails(Call::realPath, path) ? std::string() : FileSystem::realPath(path);
}

int FailingFileSystem::mkdir(const char* path, mode_t mode) {
    return fails(Call::mkdir, path) ? -1 : FileSystem::mkdir(path, mode);
}

int FailingFileSystem::flock(int fd, int operation) {
    return fails(Call::flock) ? -1 : FileSystem::flock(fd, operation);
}

} // namespace testing_support
