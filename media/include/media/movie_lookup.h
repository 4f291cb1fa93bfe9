#pragma once

#include "core/file_system.h"
#include "media/movie_data.h"

#include <functional>
#include <string>
#include <string_view>

namespace trelomat {

// Gives the name in the subtitle file's directory that names `wanted` (the exact name, else one
// in another letter case), or "" when the directory holds none.
using MovieNameFinder = std::function<std::string(std::string_view wanted)>;

// Whether `name` ends in the extension of a movie that findMovieData reads: ".avi", ".mkv",
// ".webm", ".mp4", ".m4v" or ".mov", in any letter case.
bool isMovieName(std::string_view name);

// The movie data for the subtitle file `subtitlePath` ("/Filmy/Film.txt"): from the AVI of
// the same name ("/Filmy/Film.avi"), else from the first of "Film.mkv", "Film.webm",
// "Film.mp4", "Film.m4v" and "Film.mov" that gives a rate. `find` tells which of those names
// exist, so no name is looked up on disk. A rate outside 1 to 1,000 fps counts as none; no
// movie gives the all-zero result.
MovieData findMovieData(const std::string& subtitlePath, const MovieNameFinder& find,
                        FileSystem& fs = FileSystem::real());

// The same for a single file: the directory is listed only when the exact names are missing.
// Shows nothing and never fails. A movie with 40000 microseconds per frame and 135000 frames
// gives 25 fps and 5400 seconds.
MovieData PobierzDaneAVI(const std::string& subtitlePath, FileSystem& fs = FileSystem::real());

} // namespace trelomat
