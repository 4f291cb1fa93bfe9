#pragma once

#include "core/file_system.h"
#include "core/timing.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// The format tags, also the items of the target-format choice.
inline constexpr std::string_view mDVD = "mDVD";
inline constexpr std::string_view MPL2 = "MPL2";
inline constexpr std::string_view TMP = "TMP";

// Detection results: the tag between slashes. The second character tells the formats apart.
inline constexpr std::string_view kWynikMDVD = "/mDVD/";
inline constexpr std::string_view kWynikMPL2 = "/MPL2/";
inline constexpr std::string_view kWynikTMP = "/TMP/";

// The detection result for a file's first line: "/mDVD/", "/MPL2/", "/TMP/" or "".
// Only the first three characters count, e.g. "{1}{50}Tekst" gives "/mDVD/".
std::string_view wynikDlaPierwszejLinii(std::string_view firstLine);

// Detects the format of the file at `path` from its first line. A path that cannot be opened or
// that is not a regular file (a directory, FIFO, device) is not a subtitle file: "" without a
// message. Reads at most the start of the first line and never blocks.
std::string Czynapisy(const std::string& path, FileSystem& fs = FileSystem::real());

// A file's detection result and, for a MicroDVD file whose first line is a frame-rate header
// ("{1}{1}23.976"), the rate that header declares.
struct WykrytyPlik {
    std::string wynik;
    std::optional<Fps> fpsNaglowka;
    mode_t tryb = 0; // the opened file's mode bits
};

// Czynapisy with the header's rate, from the same single open and read of the first line.
// `listedAsRegular` skips the test before opening when a directory listing has just said the
// name is a regular file; the opened file is checked either way.
WykrytyPlik wykryjPlik(const std::string& path, FileSystem& fs = FileSystem::real(),
                       bool listedAsRegular = false);

} // namespace trelomat
