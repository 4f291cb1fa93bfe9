#include "safe_rewrite.h"

#include "core/line_io.h"
#include "core/line_processing.h"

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

void removeQuietly(FileSystem& fs, const std::string& path) {
    if (!path.empty())
        fs.unlink(path.c_str());
}

// Locks `fd` exclusively, trying until `deadline`; false when another holds it still. A file
// system that has no locks counts as locked: its files are rewritten as they were before.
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

// Opens the regular file at `path` for reading and locks it, with `info` its status.
FileHandle openLocked(FileSystem& fs, const std::string& path, struct stat& info) {
    const auto deadline = Clock::now() + kLockWait;
    for (;;) {
        FileHandle file(fs, fs.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (!file || fs.fstat(file.get(), &info) != 0)
            IoError::throwLastErrno();
        if (!S_ISREG(info.st_mode))
            throw IoError(kFileAccessDenied); // a directory or device is no text file to rewrite
        if (!lockBy(fs, file.get(), deadline))
            throw IoError::fileInUse();
        struct stat named {};
        if (fs.stat(path.c_str(), &named) != 0)
            IoError::throwLastErrno();
        if (named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            return file;
    }
}

// Creates a new file beside `target` under a name of its own that the scan never lists.
FileHandle createTemporary(FileSystem& fs, const std::string& target, std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    for (;;) {
        name = target + ".";
        for (int i = 0; i < 6; ++i)
            name.push_back(letters[pick(random)]);
        name += ".tmp";
        const int fd = fs.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0)
            return FileHandle(fs, fd);
        if (errno != EEXIST)
            IoError::throwLastErrno();
    }
}

// Creates FILE.$$$ afresh. Whatever has the name already, the leftover of a killed run or a
// link planted there, loses it: the run never writes through a link nor into a file it did
// not create.
FileHandle createCopy(FileSystem& fs, const std::string& name) {
    for (int attempt = 0;; ++attempt) {
        const int fd = fs.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0)
            return FileHandle(fs, fd);
        if (errno != EEXIST || attempt == 3)
            IoError::throwLastErrno();
        if (fs.unlink(name.c_str()) != 0 && errno != ENOENT)
            IoError::throwLastErrno();
    }
}

// Gives a file the run created the owner, group and permission bits of the file it stands for,
// as far as the process may. A group it may not give loses its bits, so that the new file is
// never open to more people than the old one.
void takeOwnership(FileSystem& fs, int fd, const struct stat& file) {
    struct stat created {};
    if (fs.fstat(fd, &created) != 0)
        IoError::throwLastErrno();
    mode_t mode = file.st_mode & 07777;
    // Only root may give a file away; its owner may give it any group the owner belongs to.
    // Changing the owner first keeps set-ID bits, which a change of owner clears.
    if ((created.st_uid != file.st_uid || created.st_gid != file.st_gid) &&
        fs.fchown(fd, file.st_uid, file.st_gid) != 0 &&
        fs.fchown(fd, static_cast<uid_t>(-1), file.st_gid) != 0)
        mode &= ~(S_IRWXG | S_ISGID);
    if (fs.fchmod(fd, mode) != 0)
        IoError::throwLastErrno();
}

} // namespace

void discardRewritten(FileSystem& fs, Rewritten& file) {
    removeQuietly(fs, file.temporary);
    removeQuietly(fs, file.copy);
    file.successor.reset();
    file.original.reset();
}

Rewritten rewriteToTemporaries(const RunJob& zadanie, const RunOptions& options, FileSystem& fs) {
    Rewritten file{0, zadanie.sciezka, {}, {}, zadanie.sciezka + ".bak", 0, {}, {}};
    struct stat info {};
    if (fs.lstat(file.target.c_str(), &info) != 0)
        IoError::throwLastErrno();
    if (S_ISLNK(info.st_mode)) {
        // The link stays a link: the file it points to gets the new content.
        file.target = fs.realPath(zadanie.sciezka.c_str());
        if (file.target.empty())
            IoError::throwLastErrno();
    }
    FileHandle source = openLocked(fs, file.target, info);
    // Renaming needs no right to write the file; without this test a read-only file
    // would be replaced behind its owner's back.
    if ((info.st_mode & 0222) == 0)
        throw IoError(kFileAccessDenied);
    if (fs.access(file.target.c_str(), W_OK) != 0)
        IoError::throwLastErrno();
    file.device = info.st_dev;
    try {
        FileHandle temporary = createTemporary(fs, file.target, file.temporary);
        // Opened for the lock while only this process may read it, whatever bits it gets.
        file.successor =
            FileHandle(fs, fs.open(file.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY));
        if (!file.successor)
            IoError::throwLastErrno();
        if (!lockBy(fs, file.successor.get(), Clock::now()))
            throw IoError::fileInUse();
        takeOwnership(fs, temporary.get(), info);
        FileHandle copy;
        std::optional<LineWriter> copyWriter;
        if (options.kopia) {
            const std::string name = zadanie.sciezka + ".$$$";
            copy = createCopy(fs, name);
            file.copy = name;
            takeOwnership(fs, copy.get(), info);
            copyWriter.emplace(fs, copy.get());
        }

        const LineSettings settings = lineSettingsFor(zadanie, options);

        LineReader reader(fs, source.get());
        LineWriter writer(fs, temporary.get());
        if (reader.skipByteOrderMark()) { // it stays at the start of the file and of its copy
            writer.append(kUtf8ByteOrderMark);
            if (copyWriter)
                copyWriter->append(kUtf8ByteOrderMark);
        }
        std::string_view line;
        std::string output;
        while (reader.next(line)) {
            if (copyWriter)
                copyWriter->writeLine(line);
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
        if (copyWriter) {
            copyWriter->flush();
            copy.close();
        }
    } catch (...) {
        discardRewritten(fs, file);
        throw;
    }
    file.original = std::move(source);
    return file;
}

std::optional<IoError> placeRewritten(Rewritten& file, BackgroundCloser& closer, FileSystem& fs) {
    if (fs.rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        const IoError error = IoError::fromErrnoValue(errno);
        discardRewritten(fs, file);
        return error;
    }
    file.temporary.clear();
    std::optional<IoError> error;
    if (!file.copy.empty()) {
        // The file is done; should the backup fail, FILE.$$$ keeps the old content.
        if (fs.rename(file.copy.c_str(), file.backup.c_str()) != 0)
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
