#pragma once

#include "core/file_system.h"
#include "filelist/entry.h"

#include <optional>
#include <string>
#include <vector>

namespace trelomat {

// The entry for the file that `path` names, whatever path (links, "..") names it: the entry
// whose file has the same device and inode. A name that cannot be reached matches only an
// entry with exactly that path.
std::optional<size_t> findEntry(const std::vector<plik>& pliki, const std::string& path,
                                FileSystem& fs = FileSystem::real());

} // namespace trelomat
