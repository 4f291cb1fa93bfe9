#include "core/detection.h"

#include "core/ascii_digits.h"
#include "core/frame_rate_header.h"
#include "core/line_io.h"

#include <fcntl.h>

namespace trelomat {

namespace {

// A frame-rate header is short; a longer first line is never one, so reading stops there.
constexpr size_t kLongestHeader = 64;

struct FirstLine {
    std::string text;      // the first line without CRs, or its start
    bool complete = false; // `text` is the whole first line
};

// Reads the first line up to its third character, or for a MicroDVD file up to its end when
// it is short enough to be a frame-rate header.
FirstLine readFirstLine(FileSystem& fs, int fd) {
    FirstLine line;
    char buffer[128];
    size_t consumed = 0; // bytes read so far, CRs included
    for (;;) {
        const ssize_t n = fs.read(fd, buffer, sizeof buffer);
        if (n < 0)
            return line; // a read failure: what was read so far is all there is
        if (n == 0) {
            line.complete = true;
            return line;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            ++consumed;
            if (c == '\n') {
                line.complete = true;
                return line;
            }
            if (c == '\r')
                continue;
            line.text.push_back(c);
            if (consumed == kUtf8ByteOrderMark.size() && line.text == kUtf8ByteOrderMark) {
                line.text.clear(); // the format shows in the three characters after the mark
                continue;
            }
            if (line.text.size() >= 3 && (line.text[0] != '{' || line.text.size() > kLongestHeader))
                return line;
        }
    }
}

} // namespace

std::optional<SubtitleFormat> formatOfFirstLine(std::string_view line) {
    if (line.size() < 3)
        return std::nullopt;
    const char c1 = line[0], c2 = line[1], c3 = line[2];
    if (c1 == '{' && isAsciiDigit(c2) && (isAsciiDigit(c3) || c3 == '}'))
        return SubtitleFormat::MicroDvd;
    if (c1 == '[' && isAsciiDigit(c2) && (isAsciiDigit(c3) || c3 == ']'))
        return SubtitleFormat::Mpl2;
    if (isAsciiDigit(c1) && ((isAsciiDigit(c2) && c3 == ':') || (c2 == ':' && isAsciiDigit(c3))))
        return SubtitleFormat::TmPlayer;
    return std::nullopt;
}

std::optional<SubtitleFormat> Czynapisy(const std::string& path, FileSystem& fs) {
    return detectFile(path, fs).format;
}

DetectedFile detectFile(const std::string& path, FileSystem& fs, bool listedAsRegular) {
    // Only regular files are opened: a FIFO or device could block or have side effects.
    struct stat info {};
    if (!listedAsRegular && (fs.stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
        return {};
    FileHandle file(fs, fs.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!file || fs.fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const FirstLine line = readFirstLine(fs, file.get());
    DetectedFile result{formatOfFirstLine(line.text), std::nullopt, info.st_mode, info.st_dev,
                        info.st_ino};
    if (result.format == SubtitleFormat::MicroDvd && line.complete)
        if (const auto rate = frameRateHeader(line.text); rate && isPlausibleRate(*rate))
            result.headerFps = rate;
    return result;
}

} // namespace trelomat
