/*
 * Resolves a path's folders once into open descriptors, so that later steps work relative to them.
 * anchorFile opens the folder that holds the given name and checks the name without following
 * links. When the name is a symbolic link, it resolves the target through that open folder, opens
 * the target's folder, and keeps the link's folder as well. openParentFolder opens only the
 * folder, for a name that may not exist yet. openAnchored then opens the anchored file inside its
 * folder.
 */
#include "anchored_file.h"

#include "core/errors.h"
#include "core/regular_file.h"

#include <cerrno>
#include <fcntl.h>

namespace trelomat {

namespace {

struct Split {
    std::string folder;
    std::string name;
};

// Splits at the last slash: "a/b.srt" gives "a" and "b.srt", "b.srt" gives "." and "b.srt", and
// "/b.srt" gives "/" and "b.srt"; a trailing slash leaves the name empty, which the callers refuse
// with EISDIR.
Split splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Throws when either the open or the fstat fails; `device` is set only on success.
FileHandle openFolder(FileSystem& fs, const std::string& path, dev_t& device) {
    FileHandle folder(fs, fs.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY));
    struct stat info {};
    if (!folder || fs.fstat(folder.get(), &info) != 0)
        IoError::throwLastErrno();
    device = info.st_dev;
    return folder;
}

} // namespace

AnchoredFile anchorFile(FileSystem& fs, const std::string& path) {
    const Split given = splitPath(path);
    if (given.name.empty())
        throw IoError::fromErrnoValue(EISDIR);
    AnchoredFile file;
    dev_t device = 0;
    FileHandle nameFolder = openFolder(fs, given.folder, device);
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW makes a link report itself rather than its target, so the link case
    // below can be told apart.
    if (fs.fstatat(nameFolder.get(), given.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        IoError::throwLastErrno();
    file.givenName = given.name;
    file.nameFolderDevice = device;
    if (!S_ISLNK(info.st_mode)) {
        file.folder = std::move(nameFolder);
        file.name = given.name;
        file.folderDevice = device;
        return file;
    }
    // The link is resolved through the folder already open, never through the path again.
    const std::string target = fs.realPath(
        ("/proc/self/fd/" + std::to_string(nameFolder.get()) + "/" + given.name).c_str());
    // An empty target is taken as a failed resolution.
    if (target.empty())
        IoError::throwLastErrno();
    const Split resolved = splitPath(target);
    file.folder = openFolder(fs, resolved.folder, file.folderDevice);
    file.name = resolved.name;
    file.linkFolder = std::move(nameFolder);
    return file;
}

FileHandle openParentFolder(FileSystem& fs, const std::string& path, std::string& name) {
    const Split given = splitPath(path);
    if (given.name.empty())
        throw IoError::fromErrnoValue(EISDIR);
    name = given.name;
    dev_t device = 0;
    return openFolder(fs, given.folder, device);
}

FileHandle openAnchored(FileSystem& fs, const AnchoredFile& file, struct stat& info) {
    RegularFile opened = openRegularFileAt(fs, file.folder.get(), file.name.c_str(), O_NOFOLLOW);
    if (!opened) {
        if (errno == EISDIR || errno == EINVAL) // a directory or device is no text file
            throw IoError(kFileAccessDenied);
        IoError::throwLastErrno();
    }
    info = opened.info;
    return std::move(opened.handle);
}

} // namespace trelomat
