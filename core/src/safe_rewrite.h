#pragma once

#include "anchored_file.h"
#include "background_closer.h"
#include "core/conversion_run.h"
#include "core/detection.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

namespace trelomat {

// A file rewritten into its temporaries, waiting to replace the original.
struct Rewritten {
    AnchoredFile file;
    std::string temporary; // the new content's name in file.folder
    std::string copy;      // FILE.$$$ in file.nameFolder(), the old content; empty without backups
    std::string backup;    // FILE.bak there
    size_t bytes = 0;      // the size of the new content
    FileHandle original;   // the file itself, open and locked until it is replaced
    FileHandle successor;  // the new content, open and locked until the backup has its name
    size_t changed = 0;    // the lines changed or dropped
    TimingReport timing;   // what became of its times
    // For SubRip, the new file's name beside the name as given (FILE.srt), which the new content
    // takes instead of the file's: `copy` and `backup` are then FILE.srt.$$$ and FILE.srt.bak.
    std::string target;

    // The folder of the temporary: the file's, or for SubRip the name's.
    int temporaryFolder() const { return target.empty() ? file.folder.get() : file.nameFolder(); }
};

// Locks `fd` exclusively, trying until `deadline`; false when another holds it still. A file
// system that has no locks counts as locked: its files are rewritten as they were before.
bool lockBy(FileSystem& fs, int fd, std::chrono::steady_clock::time_point deadline);

// Opens the file for reading and locks it as a run does, with `info` its status: a file another
// run holds is waited for a while, then refused with IoError::fileInUse().
FileHandle openLocked(FileSystem& fs, const AnchoredFile& file, struct stat& info);

// Creates a new file in `folder`, beside the file named `base` there, under a name of its own
// that the scan never lists, cut short when `base` leaves no room for the ending.
FileHandle createTemporary(FileSystem& fs, int folder, const std::string& base, std::string& name);

// Copies the whole content of `from` into `to`, byte for byte.
void copyBytes(FileSystem& fs, int from, int to);

// Checks what rewriting the file open as `info` needs, before anything is written: that the
// user may write the file and its folder, and with `backup` that FILE.bak fits in a name and
// can be made beside the name as given. Throws IoError.
void checkRewritable(FileSystem& fs, const AnchoredFile& file, const struct stat& info,
                     bool backup);

// Checks, for a run to SubRip, that the folder of the name as given takes FILE.srt: a FILE.srt
// there fails with "FILE.srt exists." without `backup`, and with it must be a regular file,
// which is then opened into `existing`. Returns FILE.srt's name. Throws IoError.
std::string checkSubRipTarget(FileSystem& fs, const AnchoredFile& file, bool backup,
                              FileHandle& existing, struct stat& existingInfo);

// The format and frame-rate header of the file open at `fd`, from its content; throws
// NotSubtitleFile when it is no subtitle file.
DetectedFile detectContent(FileSystem& fs, int fd);

// Rewrites one job's file into a temporary beside it, and with `backup` keeps its old content
// as FILE.$$$: the old file itself under a second name where the file system allows and the
// file has no other name, else a byte copy. The file itself is not touched. Its format and
// header are read from the content it locked. The file stays locked against other runs until
// it is put in place or discarded; a file another run holds is waited for a while, then refused.
// Throws IoError (or NotSubtitleFile), leaving no temporary, when the file cannot be rewritten.
// Safe to run for several jobs at once. For a run to SubRip the temporary is the new FILE.srt,
// beside the name as given, and `copy` the old FILE.srt when there is one and backups are on;
// the file itself need not be writable.
Rewritten rewriteToTemporaries(const RunJob& job, const RunOptions& options, FileSystem& fs);

// Renames the new content over the file and the old content to the backup, then unlocks the
// file. The old file is handed to `closer`, which frees it. On failure gives the error:
// `temporary` is then empty when the file was replaced and only the backup failed.
std::optional<IoError> placeRewritten(Rewritten& file, BackgroundCloser& closer, FileSystem& fs);

// Removes what is left of the file's temporaries and unlocks the file.
void discardRewritten(FileSystem& fs, Rewritten& file);

} // namespace trelomat
