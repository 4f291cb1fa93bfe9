#pragma once

#include "core/file_system.h"
#include "core/frame_rates.h"
#include "core/subtitle_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// The format of a file whose first line is `firstLine`; nothing when it is no subtitle file.
// Only the first three characters count, e.g. "{1}{50}Tekst" is MicroDVD.
std::optional<SubtitleFormat> formatOfFirstLine(std::string_view firstLine);

// Detects the format of the file at `path` from its first line. A path that cannot be opened or
// that is not a regular file (a directory, FIFO, device) is not a subtitle file: nothing, without
// a message. Reads at most the start of the first line and never blocks.
std::optional<SubtitleFormat> Czynapisy(const std::string& path,
                                        FileSystem& fs = FileSystem::real());

// A file's format and, for a MicroDVD or MPL2 file whose first line is a frame-rate header
// ("{1}{1}23.976", "[0][0]25.000"), the rate that header declares when it lies between 1 and
// 1,000 fps.
// A UTF-8 byte-order mark at the start of the file is passed over; a file with a UTF-16 mark
// (little- or big-endian) is read as the text it decodes to.
struct DetectedFile {
    std::optional<SubtitleFormat> format; // nothing: not a subtitle file
    std::optional<Fps> headerFps;
    mode_t mode = 0;  // the opened file's mode bits
    dev_t device = 0; // the opened file's device and inode: which file it is
    ino_t inode = 0;
};

// Czynapisy with the header's rate, from the same single open and read of the first line.
// `listedAsRegular` skips the test before opening when a directory listing has just said the
// name is a regular file; the opened file is checked either way.
DetectedFile detectFile(const std::string& path, FileSystem& fs = FileSystem::real(),
                        bool listedAsRegular = false);

// The same for a file already open at `fd`, read from its start with pread (its offset stays);
// `mode` is left 0. A failed read throws IoError.
DetectedFile detectOpenFile(FileSystem& fs, int fd);

} // namespace trelomat
