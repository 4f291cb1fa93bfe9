#include "safe_rewrite.h"

#include "core/line_io.h"
#include "core/line_processing.h"
#include "decoded_text.h"
#include "ownership.h"
#include "subrip.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace trelomat {

// Two runs at once (two windows, a window and the command line) must not rewrite one file
// together: both would write FILE.$$$ and one backup would end up with the other's text. Each
// run takes an exclusive flock on the file itself while it rewrites it. A lock file beside it
// would survive the rename that replaces the file, but would stay behind in the user's folder;
// a lock on the file dies with the file, so the two gaps that leaves are closed here:
// - a run that waited for the lock checks that the name still names the file it locked, and
//   when another run has put a new file there meanwhile, starts over on that one;
// - the new file is locked before it takes the name and stays locked until the backup has its
//   own, so no run starts on it while FILE.$$$ is still in use.

namespace {

using Clock = std::chrono::steady_clock;

// How long a file another run holds is waited for before it is reported.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// ".xxxxxx.tmp", the temporary's ending.
constexpr size_t kTemporarySuffix = 11;

void removeQuietly(FileSystem& fs, int folder, const std::string& name) {
    if (!name.empty())
        fs.unlinkat(folder, name.c_str(), 0);
}

} // namespace

bool lockBy(FileSystem& fs, int fd, Clock::time_point deadline) {
    while (fs.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return true;
        if (errno != EWOULDBLOCK)
            IoError::throwLastErrno();
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

FileHandle openLocked(FileSystem& fs, const AnchoredFile& file, struct stat& info) {
    const auto deadline = Clock::now() + kLockWait;
    for (;;) {
        FileHandle handle = openAnchored(fs, file, info);
        if (!lockBy(fs, handle.get(), deadline))
            throw IoError::fileInUse();
        struct stat named {};
        if (fs.fstatat(file.folder.get(), file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
            IoError::throwLastErrno();
        if (named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            return handle;
    }
}

FileHandle createTemporary(FileSystem& fs, int folder, const std::string& base, std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    const std::string stem = base.substr(0, kLongestName - kTemporarySuffix);
    for (;;) {
        name = stem + ".";
        for (int i = 0; i < 6; ++i)
            name.push_back(letters[pick(random)]);
        name += ".tmp";
        const int fd =
            fs.openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0)
            return FileHandle(fs, fd);
        if (errno != EEXIST)
            IoError::throwLastErrno();
    }
}

namespace {

// Creates FILE.$$$ afresh. Whatever has the name already, the leftover of a killed run or a
// link planted there, loses it: the run never writes through a link nor into a file it did
// not create.
FileHandle createCopy(FileSystem& fs, int folder, const std::string& name) {
    for (int attempt = 0;; ++attempt) {
        const int fd =
            fs.openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0)
            return FileHandle(fs, fd);
        if (errno != EEXIST || attempt == 3)
            IoError::throwLastErrno();
        if (fs.unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
            IoError::throwLastErrno();
    }
}

} // namespace

void copyBytes(FileSystem& fs, int from, int to) {
    std::vector<char> buffer(256 * 1024);
    for (off_t offset = 0;;) {
        const ssize_t n = fs.pread(from, buffer.data(), buffer.size(), offset);
        if (n < 0)
            IoError::throwLastErrno();
        if (n == 0)
            return;
        writeAll(fs, to, buffer.data(), static_cast<size_t>(n));
        offset += n;
    }
}

namespace {

// Keeps the old content as FILE.$$$ beside the name as given. The old file itself takes that
// name where it can: its bytes, owner, mode and ACL are then the backup's by construction. A
// file with another name too is copied instead, so that a backup is never another name's
// live file, and so is one on another file system than the name.
void keepOldContent(FileSystem& fs, Rewritten& file, int source, const struct stat& info) {
    const int folder = file.file.nameFolder();
    const std::string name = (file.target.empty() ? file.file.givenName : file.target) + ".$$$";
    if (info.st_nlink == 1 && info.st_dev == file.file.nameFolderDevice) {
        // Linking the open file, not its name, links the very file that was read.
        const std::string self = "/proc/self/fd/" + std::to_string(source);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (fs.linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                file.copy = name;
                return;
            }
            // A leftover of a killed run, or whatever was planted there, loses the name.
            if (errno != EEXIST || (fs.unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT))
                break;
        }
    }
    FileHandle copy = createCopy(fs, folder, name);
    file.copy = name;
    takeOwnership(fs, copy.get(), info, source);
    copyBytes(fs, source, copy.get());
    copy.close();
}

// Puts the new SubRip file in place. Without an old FILE.srt the name is taken only while it is
// free: a FILE.srt made meanwhile, by another file of the run or anyone, is never replaced.
std::optional<IoError> placeSubRip(Rewritten& file, FileSystem& fs) {
    const int folder = file.temporaryFolder();
    if (!file.copy.empty()) {
        if (fs.renameat(folder, file.temporary.c_str(), folder, file.target.c_str()) != 0)
            return IoError::fromErrnoValue(errno);
        file.temporary.clear();
        if (fs.renameat(folder, file.copy.c_str(), folder, file.backup.c_str()) != 0)
            return IoError::fromErrnoValue(errno); // FILE.srt.$$$ keeps the old content
        file.copy.clear();
        return std::nullopt;
    }
    if (fs.linkat(folder, file.temporary.c_str(), folder, file.target.c_str(), 0) == 0) {
        removeQuietly(fs, folder, file.temporary);
        file.temporary.clear();
        return std::nullopt;
    }
    if (errno == EEXIST)
        return subRipExists(file.target);
    // A file system without hard links: the name is checked, then taken by a rename.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return IoError::fromErrnoValue(errno);
    struct stat existing {};
    if (fs.fstatat(folder, file.target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return subRipExists(file.target);
    if (fs.renameat(folder, file.temporary.c_str(), folder, file.target.c_str()) != 0)
        return IoError::fromErrnoValue(errno);
    file.temporary.clear();
    return std::nullopt;
}

} // namespace

std::string checkSubRipTarget(FileSystem& fs, const AnchoredFile& file, bool backup,
                              FileHandle& existing, struct stat& existingInfo) {
    std::string target = subRipName(file.givenName);
    if (target == file.givenName || target.size() > kLongestName)
        throw subRipExists(target);
    if (fs.faccessat(file.nameFolder(), ".", W_OK | X_OK) != 0)
        IoError::throwLastErrno();
    struct stat named {};
    if (fs.fstatat(file.nameFolder(), target.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            IoError::throwLastErrno();
        return target;
    }
    if (!backup || !S_ISREG(named.st_mode))
        throw subRipExists(target);
    if (target.size() + 4 > kLongestName)
        throw IoError::backupNameTooLong();
    existing = FileHandle(fs, fs.openat(file.nameFolder(), target.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!existing)
        IoError::throwLastErrno();
    if (fs.fstat(existing.get(), &existingInfo) != 0)
        IoError::throwLastErrno();
    if (!S_ISREG(existingInfo.st_mode))
        throw subRipExists(target);
    return target;
}

void checkRewritable(FileSystem& fs, const AnchoredFile& file, const struct stat& info,
                     bool backup) {
    // Renaming needs no right to write the file; without this test a read-only file would be
    // replaced behind its owner's back.
    if ((info.st_mode & 0222) == 0)
        throw IoError(kFileAccessDenied);
    if (fs.faccessat(file.folder.get(), file.name.c_str(), W_OK) != 0 ||
        fs.faccessat(file.folder.get(), ".", W_OK | X_OK) != 0)
        IoError::throwLastErrno();
    if (!backup)
        return;
    if (file.givenName.size() + 4 > kLongestName)
        throw IoError::backupNameTooLong();
    if (file.linkFolder && fs.faccessat(file.nameFolder(), ".", W_OK | X_OK) != 0)
        IoError::throwLastErrno();
    struct stat existing {};
    const std::string name = file.givenName + ".bak";
    if (fs.fstatat(file.nameFolder(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(existing.st_mode))
        throw IoError::fromErrnoValue(EISDIR); // a folder would never give its name up
}

DetectedFile detectContent(FileSystem& fs, int fd) {
    DetectedFile detected = detectOpenFile(fs, fd);
    if (!detected.format)
        throw NotSubtitleFile();
    return detected;
}

void discardRewritten(FileSystem& fs, Rewritten& file) {
    if (file.file.folder)
        removeQuietly(fs, file.temporaryFolder(), file.temporary);
    if (file.file.folder)
        removeQuietly(fs, file.file.nameFolder(), file.copy);
    file.temporary.clear();
    file.copy.clear();
    file.successor.reset();
    file.original.reset();
}

Rewritten rewriteToTemporaries(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    Rewritten file;
    file.file = anchorFile(fs, job.sciezka);
    struct stat info {};
    FileHandle source = openLocked(fs, file.file, info);
    // SubRip goes to a file of its own: the subtitle file itself is only read.
    const bool subRip = options.format == SubtitleFormat::SubRip;
    FileHandle existing;
    struct stat existingInfo {};
    if (subRip)
        file.target = checkSubRipTarget(fs, file.file, options.backup, existing, existingInfo);
    else
        checkRewritable(fs, file.file, info, options.backup);
    const DetectedFile content = detectContent(fs, source.get());
    const LineSettings settings = lineSettingsFor(job, options, content);
    file.timing = timingReportFor(job, options, content);
    file.backup = (subRip ? file.target : file.file.givenName) + ".bak";
    try {
        FileHandle temporary = createTemporary(
            fs, file.temporaryFolder(), subRip ? file.target : file.file.name, file.temporary);
        // Opened for the lock while only this process may read it, whatever bits it gets.
        file.successor = FileHandle(fs, fs.openat(file.temporaryFolder(), file.temporary.c_str(),
                                                  O_RDONLY | O_NOFOLLOW | O_NOCTTY));
        if (!file.successor)
            IoError::throwLastErrno();
        if (!lockBy(fs, file.successor.get(), Clock::now()))
            throw IoError::fileInUse();
        takeOwnership(fs, temporary.get(), info, source.get());
        if (existing)
            keepOldContent(fs, file, existing.get(), existingInfo);
        else if (options.backup && !subRip)
            keepOldContent(fs, file, source.get(), info);

        if (readsDecoded(fs, source.get(), options)) {
            file.bytes =
                writeDecoded(fs, source.get(), temporary.get(), options, settings, file.changed);
            temporary.close();
            file.original = std::move(source);
            return file;
        }
        LineReader reader(fs, source.get(), 64 * 1024, LineEnds::ofTheFile);
        LineWriter writer(fs, temporary.get());
        if (reader.skipByteOrderMark()) // it stays at the start of the file
            writer.append(kUtf8ByteOrderMark);
        std::string_view line;
        std::string output;
        while (reader.next(line)) {
            if (line.empty()) {
                ++file.changed;
                continue;
            }
            processLine(line, settings, output);
            if (output != line)
                ++file.changed;
            writer.writeLine(output);
            file.bytes += output.size() + 2;
        }
        writer.flush();
        temporary.close();
    } catch (...) {
        discardRewritten(fs, file);
        throw;
    }
    file.original = std::move(source);
    return file;
}

std::optional<IoError> placeRewritten(Rewritten& file, BackgroundCloser& closer, FileSystem& fs) {
    if (!file.target.empty()) {
        std::optional<IoError> error = placeSubRip(file, fs);
        if (error && !file.temporary.empty()) {
            discardRewritten(fs, file);
            return error;
        }
        file.successor.reset();
        fs.flock(file.original.get(), LOCK_UN);
        closer.close(std::move(file.original));
        return error;
    }
    const int folder = file.file.folder.get();
    if (fs.renameat(folder, file.temporary.c_str(), folder, file.file.name.c_str()) != 0) {
        const IoError error = IoError::fromErrnoValue(errno);
        discardRewritten(fs, file);
        return error;
    }
    file.temporary.clear();
    std::optional<IoError> error;
    if (!file.copy.empty()) {
        // The file is done; should the backup fail, FILE.$$$ keeps the old content.
        const int names = file.file.nameFolder();
        if (fs.renameat(names, file.copy.c_str(), names, file.backup.c_str()) != 0)
            error = IoError::fromErrnoValue(errno);
        file.copy.clear();
    }
    file.successor.reset();
    // Held open across the rename, the old file is freed by the closer instead of here.
    fs.flock(file.original.get(), LOCK_UN);
    closer.close(std::move(file.original));
    return error;
}

} // namespace trelomat
