/*
 * Puts a file back from the NAME.bak beside it, and lists the files that have such a backup. When
 * FILE exists and is not reached through a link, the backup is renamed over it. When FILE is a
 * link, the file it points to gets the backup's bytes through a new temporary and the backup is
 * then removed, so the link stays. When FILE is missing, the backup takes its name back. Each
 * file's bytes are synced before a name moves to it, and each rename is followed by a sync of its
 * folder.
 */
#include "core/restore.h"

#include "anchored_file.h"
#include "core/errors.h"
#include "core/regular_file.h"
#include "ownership.h"
#include "safe_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>

namespace trelomat {

namespace {

constexpr std::string_view kBackupEnding = ".bak";

// Opens NAME.bak in `folder`; a link or anything else that is no regular file is refused.
FileHandle openBackup(FileSystem& fs, int folder, const std::string& name) {
    RegularFile backup = openRegularFileAt(fs, folder, name.c_str(), O_NOFOLLOW);
    if (backup)
        return std::move(backup.handle);
    // ELOOP comes from O_NOFOLLOW meeting a link; EISDIR and EINVAL come from the regular-file
    // check.
    if (errno == ENOENT)
        throw IoError::otherFailure(ENOENT, "No backup");
    if (errno == ELOOP || errno == EISDIR || errno == EINVAL)
        throw IoError::otherFailure(errno, "Backup is not a regular file");
    IoError::throwLastErrno();
}

void sync(FileSystem& fs, int fd) {
    if (fs.fsync(fd) != 0)
        IoError::throwLastErrno();
}

void renameIn(FileSystem& fs, int folder, const std::string& from, const std::string& to) {
    if (fs.renameat(folder, from.c_str(), folder, to.c_str()) != 0)
        IoError::throwLastErrno();
}

// The backup's own content made durable, then its name moved over FILE's and that made durable.
void renameBack(FileSystem& fs, int folder, const FileHandle& backup, const std::string& name) {
    sync(fs, backup.get());
    renameIn(fs, folder, name + std::string(kBackupEnding), name);
    sync(fs, folder);
}

// FILE is a link: the file it points to gets the backup's bytes through a temporary beside it,
// locked before it takes the name, as a run's new content is.
void rewriteTarget(FileSystem& fs, const AnchoredFile& file, const FileHandle& current,
                   const struct stat& info, const FileHandle& backup) {
    std::string temporaryName;
    // The temporary sits in the target's folder, so the rename that follows stays within one
    // folder.
    FileHandle temporary = createTemporary(fs, file.folder.get(), file.name, temporaryName);
    try {
        // A second, read-only descriptor holds the lock. It lives until the end of the try block,
        // past the rename, so the file is locked from before it takes the name.
        const FileHandle successor(fs, fs.openat(file.folder.get(), temporaryName.c_str(),
                                                 O_RDONLY | O_NOFOLLOW | O_NOCTTY));
        if (!successor)
            IoError::throwLastErrno();
        if (!lockBy(fs, successor.get(), std::chrono::steady_clock::now()))
            throw IoError::fileInUse();
        // Owner, group, mode and ACL come from the current target before any byte is copied.
        takeOwnership(fs, temporary.get(), info, current.get());
        copyBytes(fs, backup.get(), temporary.get());
        sync(fs, temporary.get());
        // The writable descriptor is closed before the rename, while the read-only one keeps the
        // lock.
        temporary.close();
        renameIn(fs, file.folder.get(), temporaryName, file.name);
    } catch (...) {
        // Any failure, the rename included, removes the temporary before the error goes on.
        fs.unlinkat(file.folder.get(), temporaryName.c_str(), 0);
        throw;
    }
    sync(fs, file.folder.get());
}

// FILE is gone: the backup takes its name back. A link that leads nowhere is no gone FILE.
void restoreMissing(FileSystem& fs, const std::string& path, const IoError& notFound) {
    std::string name;
    const FileHandle folder = openParentFolder(fs, path, name);
    struct stat info {};
    // Anything at the name, even a dangling link, or a stat error other than ENOENT, keeps the
    // original not-found error.
    if (fs.fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        throw notFound;
    const FileHandle backup = openBackup(fs, folder.get(), name + std::string(kBackupEnding));
    renameBack(fs, folder.get(), backup, name);
}

bool isFolder(FileSystem& fs, const std::string& path, unsigned char type) {
    struct stat info {};
    // DT_UNKNOWN falls back on lstat, which does not follow links, so a link to a folder counts as
    // no folder, just as DT_LNK does.
    return type == DT_DIR ||
           (type == DT_UNKNOWN && fs.lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

void collectBackups(FileSystem& fs, const std::string& folder, bool recursive,
                    std::vector<std::string>& files) {
    std::vector<DirectoryEntry> entries;
    if (fs.listDirectory(folder.c_str(), entries) != 0)
        IoError::throwLastErrno();
    // Sorting by name gives the same order on every listing.
    std::ranges::sort(entries, {}, &DirectoryEntry::name);
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (const DirectoryEntry& entry : entries) {
        if (isFolder(fs, prefix + entry.name, entry.type)) {
            if (recursive)
                collectBackups(fs, prefix + entry.name, recursive, files);
            continue;
        }
        // The name must be longer than the ending, so a file called only ".bak" is not listed,
        // while "a.bak" yields the prefix plus "a".
        if (entry.name.size() > kBackupEnding.size() && entry.name.ends_with(kBackupEnding))
            files.push_back(prefix +
                            entry.name.substr(0, entry.name.size() - kBackupEnding.size()));
    }
}

} // namespace

bool hasBackup(const std::string& path, FileSystem& fs) {
    struct stat info {};
    // lstat is used so that a link named NAME.bak does not count, just as openBackup would refuse
    // it.
    return fs.lstat((path + std::string(kBackupEnding)).c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

void restoreBackup(const std::string& path, FileSystem& fs) {
    AnchoredFile file;
    try {
        file = anchorFile(fs, path);
    } catch (const IoError& error) {
        // Only a missing FILE is restored from the backup alone; any other failure goes on.
        if (error.code() != kFileNotFound)
            throw;
        restoreMissing(fs, path, error);
        return;
    }
    const int names = file.nameFolder();
    struct stat info {};
    // Held until the file is replaced: no run rewrites it, nor replaces its backup, meanwhile.
    const FileHandle current = openLocked(fs, file, info);
    const FileHandle backup = openBackup(fs, names, file.givenName + std::string(kBackupEnding));
    // These are the same checks as a run that keeps a backup.
    checkRewritable(fs, file, info, true);
    if (!file.linkFolder) {
        // With no link, the backup is renamed over the given name inside the folder that holds it.
        renameBack(fs, names, backup, file.givenName);
        return;
    }
    rewriteTarget(fs, file, current, info, backup);
    // Once the target holds the backup's bytes, the backup is removed and its folder synced.
    if (fs.unlinkat(names, (file.givenName + std::string(kBackupEnding)).c_str(), 0) != 0)
        IoError::throwLastErrno();
    sync(fs, names);
}

std::vector<std::string> backedUpFiles(const std::string& folder, bool recursive, FileSystem& fs) {
    std::vector<std::string> files;
    collectBackups(fs, folder, recursive, files);
    return files;
}

} // namespace trelomat
