#pragma once

#include "background_closer.h"
#include "core/conversion_run.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace trelomat {

// A file rewritten into its temporaries, waiting to replace the original.
struct Rewritten {
    dev_t device = 0;
    std::string target;    // the file that gets the new content
    std::string temporary; // the new content
    std::string copy;      // FILE.$$$ with the old content, empty without backups
    std::string backup;    // FILE.bak
    size_t bytes = 0;      // the size of the new content
    FileHandle original;   // the file itself, open and locked until it is replaced
    FileHandle successor;  // the new content, open and locked until the backup has its name
    size_t changed = 0;    // the lines changed or dropped
};

// Rewrites one job's file into a temporary beside it, and with `kopia` its old content into
// FILE.$$$; the file itself is not touched. The file stays locked against other runs until it
// is put in place or discarded; a file another run holds is waited for a while, then refused.
// Throws IoError, leaving no temporary, when the file cannot be rewritten. Safe to run for
// several jobs at once.
Rewritten rewriteToTemporaries(const RunJob& zadanie, const RunOptions& options, FileSystem& fs);

// Renames the new content over the file and the old content to the backup, then unlocks the
// file. The old file is handed to `closer`, which frees it. On failure gives the error:
// `temporary` is then empty when the file was replaced and only the backup failed.
std::optional<IoError> placeRewritten(Rewritten& file, BackgroundCloser& closer, FileSystem& fs);

// Removes what is left of the file's temporaries and unlocks the file.
void discardRewritten(FileSystem& fs, Rewritten& file);

} // namespace trelomat
