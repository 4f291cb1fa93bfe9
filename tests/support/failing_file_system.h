#pragma once

#include "core/file_system.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The calls of the file-system seam, one per member.
enum class Call {
    open,
    read,
    pread,
    write,
    fsync,
    close,
    fstat,
    stat,
    lstat,
    access,
    fchmod,
    fchown,
    rename,
    unlink,
    syncfs,
    listDirectory,
    realPath,
    mkdir,
    flock,
    openat,
};
inline constexpr std::size_t kCallCount = static_cast<std::size_t>(Call::openat) + 1;

// The call's name, for test messages.
std::string_view callName(Call call);

// The real file system, except where a test makes calls fail: "the Nth open fails with EMFILE",
// "every write from the third on fails with ENOSPC", "listing this directory fails with EACCES".
// It counts every call of every kind and the bytes read. Safe to call from several threads.
class FailingFileSystem final : public trelomat::FileSystem {
public:
    // The `nth` call (from 0) of `call` fails with `error`. A write failing with error 0 stores
    // nothing and returns 0, a short write. A failing close still closes the descriptor.
    void failAt(Call call, int nth, int error);
    // Every call of `call` from the `nth` on fails with `error`.
    void failFrom(Call call, int nth, int error);
    // Every call of `call` on exactly `path` (the first path for rename; a trailing slash aside)
    // fails with `error`, after waiting `delay`.
    void failOn(Call call, std::string path, int error, std::chrono::milliseconds delay = {});
    // Each write stores at most `bytes` and returns how many it stored.
    void limitWrites(std::size_t bytes);

    // The calls of one kind so far, failed ones included.
    int calls(Call call) const;
    // The bytes that read and pread returned so far.
    std::size_t bytesRead() const;

    int open(const char* path, int flags, mode_t mode = 0) override;
    // A fault on a path of openat matches the path as given, relative to the directory.
    int openat(int dirFd, const char* path, int flags, mode_t mode = 0) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t pread(int fd, void* buffer, size_t size, off_t offset) override;
    ssize_t write(int fd, const void* buffer, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int fstat(int fd, struct stat* info) override;
    int stat(const char* path, struct stat* info) override;
    int lstat(const char* path, struct stat* info) override;
    int access(const char* path, int mode) override;
    int fchmod(int fd, mode_t mode) override;
    int fchown(int fd, uid_t owner, gid_t group) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int syncfs(int fd) override;
    int listDirectory(const char* path, std::vector<trelomat::DirectoryEntry>& entries) override;
    std::string realPath(const char* path) override;
    int mkdir(const char* path, mode_t mode) override;
    int flock(int fd, int operation) override;

private:
    struct Fault {
        Call call;
        int first;
        int last; // -1: no end
        std::string path;
        int error;
        std::chrono::milliseconds delay;
    };

    // Counts the call; true, with errno set, when it is to fail.
    bool fails(Call call, const char* path = nullptr);

    mutable std::mutex mutex_;
    std::vector<Fault> faults_;
    std::array<int, kCallCount> calls_{};
    std::size_t bytesRead_ = 0;
    std::size_t writeLimit_ = 0; // 0: none
};

} // namespace testing_support
