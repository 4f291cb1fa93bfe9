#pragma once

#include "core/file_system.h"
#include "filelist/entry.h"

#include <string>
#include <vector>

namespace trelomat {

// A regular "*.txt" file that a walk found but could not read, with the errno of the open.
struct UnreadableFile {
    std::string path;
    int error;
};

// Offers every "*.txt" name directly in the directory `directory` (any letter case, any
// attributes) to addSubtitleFile, in the order of the listing: names sorted ignoring the
// letter case. A directory that cannot be listed offers nothing. Returns the paths of the
// "*.txt" names too long for the system to open, which are offered to nobody. With
// `unreadable`, the regular "*.txt" files that could not be opened are added there.
std::vector<std::string> SzukajPliki(const std::string& directory, std::vector<plik>& entries,
                                     FileSystem& fs = FileSystem::real(),
                                     std::vector<UnreadableFile>* unreadable = nullptr);

// What is said of each path that a walk could not reach.
inline constexpr char kPathTooLong[] = "path too long to reach, skipped";

// Walks `directory`: its own files; with `subfolders` then each subdirectory's whole subtree,
// depth first in listing order. Hidden directories (a name starting with ".") are not entered,
// nor is any directory twice, so a symbolic-link loop ends. FIFOs, sockets and devices are
// never opened. The list of a 20,000-file tree is built without a second listing per
// directory: directory /f with /f/a.txt, /f/X/x.txt and /f/Y/y.txt gives a.txt, x.txt, y.txt.
// Returns what it could not reach because the path is too long for the system to name (the
// limit of a path, PATH_MAX): such "*.txt" files, and such directories with a final "/".
// Callers report them; a deeper walk would find files that nothing else could open.
// With `unreadable`, the regular "*.txt" files that could not be opened are added there: the
// command line reports them, the window leaves them out.
std::vector<std::string> drzewo(const std::string& directory, bool subfolders,
                                std::vector<plik>& entries, FileSystem& fs = FileSystem::real(),
                                std::vector<UnreadableFile>* unreadable = nullptr);

// The attribute bits of one file, as the walk gives them: kHidden for a name starting with
// ".", kSystem for anything but a regular file or directory, kReadOnly, kDirectory.
unsigned fileAttributes(const std::string& path, FileSystem& fs = FileSystem::real());

// The subdirectories of `directory` that a directory list shows, by name: not hidden, symbolic
// links to directories included, in the walk's listing order. None when it cannot be listed.
std::vector<std::string> listSubdirectories(const std::string& directory,
                                            FileSystem& fs = FileSystem::real());

} // namespace trelomat
