// The AVI main header of a movie beside a subtitle file. The result is either all zero or exactly
// what the header's fields say, and a movie named in another letter case gives the same result
// when its rate is one a run can use.

#include "fuzz_scratch.h"
#include "media/avi_probe.h"
#include "media/movie_lookup.h"

#include <cmath>
#include <string>

using namespace trelomat;

namespace {

std::int32_t fieldAt(std::string_view bytes, size_t offset) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                 << (8 * i);
    return static_cast<std::int32_t>(value);
}

// The movie data the header's fields stand for: microseconds per frame at byte 32, total frames
// at 48, width and height at 64 and 68; all zero when they make no movie. A negative frame count
// stands for no running time, a negative width or height for no size.
MovieData expected(std::string_view bytes) {
    if (bytes.size() < 72)
        return {};
    const std::int32_t microseconds = fieldAt(bytes, 32);
    if (microseconds <= 0)
        return {};
    MovieData movie;
    movie.fps = 1000000.0L / static_cast<long double>(microseconds);
    const std::int32_t frames = fieldAt(bytes, 48);
    const long double seconds = std::trunc(static_cast<long double>(frames) / movie.fps);
    if (seconds > static_cast<long double>(INT32_MAX))
        return {};
    if (frames >= 0)
        movie.seconds = static_cast<std::int32_t>(seconds);
    if (fieldAt(bytes, 64) >= 0 && fieldAt(bytes, 68) >= 0) {
        movie.width = fieldAt(bytes, 64);
        movie.height = fieldAt(bytes, 68);
    }
    return movie;
}

bool same(const MovieData& a, const MovieData& b) {
    return a.fps == b.fps && a.height == b.height && a.width == b.width && a.seconds == b.seconds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string movie = scratch.write("Film.AVI", bytes);
    const MovieData read = readAviHeader(movie);
    fuzz::check(same(read, expected(bytes)), "the header's fields and nothing else");
    fuzz::check(same(PobierzDaneAVI((scratch.path() / "Film.txt").string()),
                     isPlausibleRate(read.fps) ? read : MovieData{}),
                "a movie named in another letter case is found");
    fuzz::check(same(PobierzDaneAVI((scratch.path() / "Brak.txt").string()), MovieData{}),
                "no movie, no data");
    return 0;
}
