#pragma once

#include "core/file_system.h"

#include <string>
#include <vector>

namespace trelomat {

// Whether FILE.bak lies beside `path` as a regular file (a link there does not count).
bool hasBackup(const std::string& path, FileSystem& fs = FileSystem::real());

// Puts FILE.bak, beside the name `path`, back as FILE and leaves no FILE.bak. A FILE that is a
// regular file (or missing) gives its name to the backup in one rename, under the lock a run
// takes on FILE, so a run never sees a mixture. A FILE that is a symbolic link stays one: the
// file it points to is rewritten with the backup's bytes (a temporary beside it that replaces
// it, keeping its owner and permissions), then FILE.bak goes. Every step is taken in the folders
// resolved once, and each folder written in is synced. Throws IoError and changes nothing when
// there is no backup ("No backup"), when FILE.bak is no regular file, when FILE is neither a
// regular file nor a link to one, or when it may not be written.
void restoreBackup(const std::string& path, FileSystem& fs = FileSystem::real());

// The files with a backup in `folder` (and its subfolders with `recursive`): for every
// NAME.bak there that is no folder, NAME, in the order of the names.
std::vector<std::string> backedUpFiles(const std::string& folder, bool recursive,
                                       FileSystem& fs = FileSystem::real());

} // namespace trelomat
