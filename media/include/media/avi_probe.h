#pragma once

#include "core/file_system.h"
#include "media/movie_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelomat {

// The AVI name for a subtitle path: its last three bytes replaced by "avi".
// "/Filmy/Film.TXT" gives "/Filmy/Film.avi".
std::string aviName(std::string_view subtitlePath);

// Of the names in one directory, the one that names the movie `wanted`: the exact name, else
// the first that equals it ignoring the letter case of ASCII letters; "" when there is none.
std::string matchMovieName(std::string_view wanted, const std::vector<std::string>& names);

// Reads the movie data of the AVI at exactly `aviPath`. A file that cannot be opened, is
// shorter than 72 bytes, has a time per frame of 0 or less or a running time beyond 32 bits
// gives the all-zero result. A negative frame count gives an unknown (0) running time, a negative
// width or height an unknown (0 by 0) size. Reads the 16 bytes it needs and nothing else; never
// writes.
MovieData readAviHeader(const std::string& aviPath, FileSystem& fs = FileSystem::real());

} // namespace trelomat
