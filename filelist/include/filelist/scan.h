#pragma once

#include "core/file_system.h"
#include "filelist/entry.h"

#include <string>
#include <vector>

namespace trelomat {

// Offers every "*.txt" name directly in the directory `katalog` (any letter case, any
// attributes) to DodajPlikZNapisami, in the order of the listing: names sorted ignoring the
// letter case. A directory that cannot be listed offers nothing.
void SzukajPliki(const std::string& katalog, std::vector<plik>& pliki,
                 FileSystem& fs = FileSystem::real());

// Walks `katalog`: its own files; with `podfoldery` then each subdirectory's whole subtree,
// depth first in listing order. Hidden directories (a name starting with ".") are not entered,
// nor is any directory twice, so a symbolic-link loop ends. FIFOs, sockets and devices are
// never opened. The list of a 20,000-file tree is built without a second listing per
// directory: katalog /f with /f/a.txt, /f/X/x.txt and /f/Y/y.txt gives a.txt, x.txt, y.txt.
void drzewo(const std::string& katalog, bool podfoldery, std::vector<plik>& pliki,
            FileSystem& fs = FileSystem::real());

// The attribute bits of one file, as the walk gives them: kHidden for a name starting with
// ".", kSystem for anything but a regular file or directory, kReadOnly, kDirectory.
unsigned fileAttributes(const std::string& sciezka, FileSystem& fs = FileSystem::real());

// The subdirectories of `katalog` that a directory list shows, by name: not hidden, symbolic
// links to directories included, in the walk's listing order. None when it cannot be listed.
std::vector<std::string> listSubdirectories(const std::string& katalog,
                                            FileSystem& fs = FileSystem::real());

} // namespace trelomat
