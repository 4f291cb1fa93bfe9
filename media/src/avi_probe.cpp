#include "media/avi_probe.h"

#include "core/ascii_case.h"
#include "core/regular_file.h"

#include <algorithm>
#include <cmath>

namespace trelomat {

namespace {

constexpr off_t kMicrosecondsPerFrame = 32;
constexpr off_t kTotalFrames = 48;
constexpr off_t kWidth = 64; // the height follows at 68
constexpr off_t kHeaderEnd = 72;

std::int32_t littleEndian(const unsigned char* bytes) {
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

bool readAt(FileSystem& fs, int fd, off_t offset, unsigned char* out, size_t size) {
    return fs.pread(fd, out, size, offset) == static_cast<ssize_t>(size);
}

} // namespace

std::string aviName(std::string_view subtitlePath) {
    std::string name(
        subtitlePath.substr(0, subtitlePath.size() - std::min<size_t>(3, subtitlePath.size())));
    return name + "avi";
}

std::string matchMovieName(std::string_view wanted, const std::vector<std::string>& names) {
    const std::string* caseless = nullptr;
    for (const auto& name : names) {
        if (name == wanted)
            return name;
        if (!caseless && equalIgnoringCase(name, wanted))
            caseless = &name;
    }
    return caseless ? *caseless : std::string();
}

MovieData readAviHeader(const std::string& aviPath, FileSystem& fs) {
    // Only a regular file is read: a FIFO or device named like the movie must not block.
    const RegularFile file = openRegularFile(fs, aviPath.c_str());
    if (!file || file.info.st_size < kHeaderEnd)
        return {};
    const int fd = file.handle.get();
    unsigned char rate[4], frames[4], picture[8];
    if (!readAt(fs, fd, kMicrosecondsPerFrame, rate, 4) ||
        !readAt(fs, fd, kTotalFrames, frames, 4) || !readAt(fs, fd, kWidth, picture, 8))
        return {};
    const std::int32_t microseconds = littleEndian(rate);
    const std::int32_t totalFrames = littleEndian(frames);
    if (microseconds <= 0)
        return {};
    MovieData result;
    result.fps = 1000000.0L / static_cast<long double>(microseconds);
    // The running time divides by the extended rate, not by the exact product.
    const long double seconds = std::trunc(static_cast<long double>(totalFrames) / result.fps);
    if (seconds > static_cast<long double>(INT32_MAX))
        return {};
    // A damaged header's negative numbers mean nothing: a negative frame count leaves the
    // running time unknown, a negative width or height the picture size, and the rate still holds.
    if (totalFrames > 0)
        result.seconds = static_cast<std::int32_t>(seconds);
    const std::int32_t width = littleEndian(picture);
    const std::int32_t height = littleEndian(picture + 4);
    if (width >= 0 && height >= 0) {
        result.width = width;
        result.height = height;
    }
    return result;
}

} // namespace trelomat
