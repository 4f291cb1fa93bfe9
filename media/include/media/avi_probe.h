#pragma once

#include "core/file_system.h"
#include "core/frame_rates.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelomat {

// What the main header of a movie's AVI file tells; all zero when the movie is unknown.
struct MovieData {
    Fps fps = 0;                  // frames per second
    std::int32_t wysokosc = 0;    // height in pixels
    std::int32_t szerokosc = 0;   // width in pixels
    std::int32_t czasTrwania = 0; // running time, whole seconds
};

// The AVI name for a subtitle path: its last three bytes replaced by "avi".
// "/Filmy/Film.TXT" gives "/Filmy/Film.avi".
std::string aviName(std::string_view sciezkaNapisow);

// Of the names in one directory, the one that names the movie `wanted`: the exact name, else
// the first that equals it ignoring the letter case of ASCII letters; "" when there is none.
std::string matchMovieName(std::string_view wanted, const std::vector<std::string>& nazwy);

// Reads the movie data of the AVI at exactly `sciezkaAVI`. A file that cannot be opened, is
// shorter than 72 bytes, has a time per frame of 0 or less or a running time beyond 32 bits
// gives the all-zero result. Reads the 16 bytes it needs and nothing else; never writes.
MovieData readAviHeader(const std::string& sciezkaAVI, FileSystem& fs = FileSystem::real());

// The movie data for the subtitle file `sciezkaNapisow`, from "Film.avi" beside "Film.txt",
// else from a same-named file in another letter case. Shows nothing and never fails.
// A movie with 40000 microseconds per frame and 135000 frames gives 25 fps and 5400 seconds.
MovieData PobierzDaneAVI(const std::string& sciezkaNapisow, FileSystem& fs = FileSystem::real());

} // namespace trelomat
