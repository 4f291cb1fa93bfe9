#pragma once

#include "core/file_system.h"

#include <string>
#include <sys/stat.h>

namespace trelomat {

// A file named by a path, with the path's folders resolved once: every later step works
// relative to the open folders, so a folder swapped for another (a link changed meanwhile)
// during the work can never send a step elsewhere.
//
// The name as given lives in `nameFolder`. When it is a symbolic link, it stays one: the file
// it points to, in `folder`, gets the new content, while the backup lies beside the link.
struct AnchoredFile {
    FileHandle folder;      // the folder of the file itself
    std::string name;       // the file's name in `folder`
    FileHandle linkFolder;  // the folder of the name as given, when that name is a link
    std::string givenName;  // the name as given, in nameFolder()
    dev_t folderDevice = 0; // the file system of `folder`
    dev_t nameFolderDevice = 0;

    int nameFolder() const { return linkFolder ? linkFolder.get() : folder.get(); }
};

// Resolves the folders of `path` once. Throws IoError when a folder cannot be opened or the
// name does not exist.
AnchoredFile anchorFile(FileSystem& fs, const std::string& path);

// Opens the folder of `path` and gives the last name of the path, which need not exist, in
// `name`. Throws IoError.
FileHandle openParentFolder(FileSystem& fs, const std::string& path, std::string& name);

// Opens the file for reading without following a link or blocking, checks that it is a regular
// file (a directory or device is no text file to rewrite) and fills `info`. Throws IoError.
FileHandle openAnchored(FileSystem& fs, const AnchoredFile& file, struct stat& info);

// The longest name a folder holds, in bytes.
inline constexpr size_t kLongestName = 255;

} // namespace trelomat
