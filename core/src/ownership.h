#pragma once

#include "core/file_system.h"

#include <sys/stat.h>

namespace trelomat {

// Gives a file the run created (`fd`) the owner, group, permission bits and access ACL of the
// file it stands for (`old`, open at `oldFd`), as far as the process may. When the group cannot
// be given, the new file's group loses every right and others keep only what the old group had,
// in the bits and in the ACL alike, so the new file is never open to more people than the old.
// Throws IoError.
void takeOwnership(FileSystem& fs, int fd, const struct stat& old, int oldFd);

} // namespace trelomat
