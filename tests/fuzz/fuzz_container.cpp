// Matroska, WebM, MP4 and QuickTime headers through libavformat. Whatever the bytes, the result is
// all zero or a positive rate with a size and running time that are not negative, reading twice
// gives the same, and the lookup beside a subtitle file uses the movie only with a usable rate.

#include "fuzz_scratch.h"
#include "media/container_probe.h"
#include "media/movie_lookup.h"

#include <array>
#include <cmath>
#include <string>

using namespace trelomat;

namespace {

bool same(const MovieData& a, const MovieData& b) {
    return a.fps == b.fps && a.height == b.height && a.width == b.width && a.seconds == b.seconds;
}

bool isZero(const MovieData& movie) {
    return same(movie, MovieData{});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch;
    static constexpr std::array<std::string_view, 5> kExtensions = {"mkv", "webm", "mp4", "m4v",
                                                                    "mov"};
    if (size == 0)
        return 0;
    const std::string extension(kExtensions[data[0] % kExtensions.size()]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::filesystem::remove_all(scratch.path() / "movie");
    std::filesystem::create_directory(scratch.path() / "movie");
    const std::string path = scratch.write("movie/Film." + extension, bytes);

    const MovieData movie = readContainerHeader(path, extension);
    fuzz::check(isZero(movie) || (movie.fps > 0 && std::isfinite(movie.fps) && movie.height >= 0 &&
                                  movie.width >= 0 && movie.seconds >= 0),
                "no movie, or a positive rate and no negative size or time");
    fuzz::check(same(readContainerHeader(path, extension), movie), "the same bytes, the same data");
    fuzz::check(same(PobierzDaneAVI((scratch.path() / "movie/Film.txt").string()),
                     isPlausibleRate(movie.fps) ? movie : MovieData{}),
                "the movie beside the subtitles, with a usable rate");
    return 0;
}
