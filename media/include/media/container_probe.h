#pragma once

#include "core/file_system.h"
#include "media/movie_data.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace trelomat {

// What reading one movie's headers may cost. A real header is far smaller and quicker; a crafted
// file (a run of empty atoms or Void elements before the header) could otherwise make the probe
// read and parse for as long as the file is big.
struct ProbeBounds {
    std::int64_t bytes = 16 << 20; // read from the file; seeking past data costs nothing
    std::chrono::milliseconds time{5000};
};

// Reads the movie data of a Matroska, WebM, MP4 or QuickTime movie through libavformat, with the
// demuxer that `extension` names ("mkv", "webm", "mp4", "m4v", "mov", any letter case): the video
// stream's average frame rate, else its base rate, the picture's size and the running time in
// whole seconds. Reads only the headers and never decodes. A file that is not a regular file,
// cannot be read, or has no video stream or no rate gives the all-zero result; it never blocks.
// So does a movie whose headers take more than `bounds` allows.
MovieData readContainerHeader(const std::string& path, std::string_view extension,
                              FileSystem& fs = FileSystem::real(), const ProbeBounds& bounds = {});

} // namespace trelomat
