#pragma once

#include "core/file_system.h"
#include "media/movie_data.h"

#include <string>
#include <string_view>

namespace trelomat {

// Reads the movie data of a Matroska, WebM, MP4 or QuickTime movie through libavformat, with the
// demuxer that `extension` names ("mkv", "webm", "mp4", "m4v", "mov", any letter case): the video
// stream's average frame rate, else its base rate, the picture's size and the running time in
// whole seconds. Reads only the headers and never decodes. A file that is not a regular file,
// cannot be read, or has no video stream or no rate gives the all-zero result; it never blocks.
MovieData readContainerHeader(const std::string& path, std::string_view extension,
                              FileSystem& fs = FileSystem::real());

} // namespace trelomat
