#pragma once

#include "core/conversion_run.h"

#include <cstddef>
#include <string>

namespace trelomat {

// What a run would make of one file.
struct FilePreview {
    // The unified diff from the file's lines to the lines the run writes, with three lines of
    // context; empty when the run would change no line.
    std::string diff;
    std::size_t changedLines = 0; // lines the run would change or drop
};

// Reads the job's file line by line as the run reads it and passes every non-empty line through
// the run's line processing; nothing is written. Lines are compared and shown as the run reads
// them, without their CR and without a UTF-8 byte-order mark, which the run keeps; so a file
// whose only change would be its line ends has no diff. Both header lines name the file by the
// job's path, in C quotes when it holds a blank or a control character:
//
//   --- films/a.txt
//   +++ films/a.txt
//   @@ -1,2 +1 @@
//   -{1}{2}Ala ,ma
//   -
//   +{1}{2}Ala, ma
//
// A file the run reads decoded (UTF-16, or with --encoding) is compared in UTF-8. For a run to
// SubRip the diff goes from the FILE.srt there now, or an empty file, to the one the run would
// write, and both header lines name FILE.srt.
//
// Refuses what the run refuses: throws IoError when the file cannot be read or the run could
// not rewrite it (the file or its folder not writable, FILE.bak impossible with backups, a line
// longer than kLongestLine), NotSubtitleFile when its content is no subtitle file, and
// std::invalid_argument "No default frame rate chosen" when the file needs the default rate and
// none is chosen.
FilePreview previewFile(const RunJob& job, const RunOptions& options,
                        FileSystem& fs = FileSystem::real());

} // namespace trelomat
