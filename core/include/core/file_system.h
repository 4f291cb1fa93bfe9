#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace trelomat {

// One name of a directory listing, with its type as the listing gives it (a DT_* value).
struct DirectoryEntry {
    std::string name;
    unsigned char type;
};

// Every file-system call that the run and the scan make goes through this seam, so that tests
// can make any call fail at any point. Each member behaves like the POSIX call of its name:
// -1 and errno on failure. The run calls members from several threads at once.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int open(const char* path, int flags, mode_t mode = 0);
    // Opens `path` relative to the directory open at `dirFd` (AT_FDCWD: the current directory).
    virtual int openat(int dirFd, const char* path, int flags, mode_t mode = 0);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t pread(int fd, void* buffer, size_t size, off_t offset);
    virtual ssize_t write(int fd, const void* buffer, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int fstat(int fd, struct stat* info);
    virtual int stat(const char* path, struct stat* info);
    virtual int lstat(const char* path, struct stat* info);
    virtual int access(const char* path, int mode);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int rename(const char* from, const char* to);
    virtual int mkdir(const char* path, mode_t mode);
    virtual int flock(int fd, int operation);
    virtual int unlink(const char* path);
    virtual int syncfs(int fd);
    // The same relative to an open directory, so that a path is resolved once for many steps.
    virtual int fstatat(int dirFd, const char* path, struct stat* info, int flags);
    virtual int faccessat(int dirFd, const char* path, int mode);
    virtual int renameat(int fromDir, const char* from, int toDir, const char* to);
    virtual int linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
    virtual int unlinkat(int dirFd, const char* path, int flags);
    // Extended attributes of an open file (the POSIX ACL lives in one).
    virtual ssize_t fgetxattr(int fd, const char* name, void* value, size_t size);
    virtual int fsetxattr(int fd, const char* name, const void* value, size_t size);
    // Lists a directory without "." and "..", in the order the file system gives.
    virtual int listDirectory(const char* path, std::vector<DirectoryEntry>& entries);
    // The absolute path with no symbolic link in it; "" and errno on failure.
    virtual std::string realPath(const char* path);

    // The process-wide real file system.
    static FileSystem& real();
};

// Closes a descriptor when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(FileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fs_(other.fs_), fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    int release() noexcept;
    void reset() noexcept;
    // Closes the descriptor and reports a failed close as an IoError.
    void close();

private:
    FileSystem* fs_ = nullptr;
    int fd_ = -1;
};

// A file is read-only, like the Windows attribute, when nobody has a write bit on it or when
// this user may not write it. Checking the bits too keeps chmod a-w meaningful for root.
bool isReadOnly(FileSystem& fs, const char* path, mode_t mode);

} // namespace trelomat
