#include "core/detection.h"

#include "core/ascii_digits.h"
#include "core/errors.h"
#include "core/frame_rate_header.h"
#include "core/line_io.h"
#include "core/regular_file.h"
#include "core/text_encoding.h"

#include <optional>

namespace trelomat {

namespace {

// A frame-rate header is short; a longer first line is never one, so reading stops there.
constexpr size_t kLongestHeader = 64;
// Only a MicroDVD or MPL2 first line can be a frame-rate header.
constexpr bool opensHeader(char c) {
    return c == formatInfo(SubtitleFormat::MicroDvd).opening ||
           c == formatInfo(SubtitleFormat::Mpl2).opening;
}

struct FirstLine {
    std::string text;      // the first line without CRs, or its start
    bool complete = false; // `text` is the whole first line
};

// Reads the first line up to its third character, or for a MicroDVD or MPL2 file up to its end
// when it is short enough to be a frame-rate header. Reads with pread, so the file's offset
// stays. A CR not followed by LF ends the line when the file holds no LF at all, as the run reads
// it.
FirstLine readFirstLine(FileSystem& fs, int fd) {
    FirstLine line;
    char buffer[128];
    off_t consumed = 0; // bytes read so far, CRs included
    bool crPending = false;
    for (;;) {
        const ssize_t n = fs.pread(fd, buffer, sizeof buffer, consumed);
        if (n < 0)
            IoError::throwLastErrno();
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
            if (crPending) {
                crPending = false;
                if (!containsLineFeed(fs, fd)) {
                    line.complete = true;
                    return line;
                }
            }
            if (c == '\r') {
                crPending = true;
                continue;
            }
            line.text.push_back(c);
            if (consumed == static_cast<off_t>(kUtf8ByteOrderMark.size()) &&
                line.text == kUtf8ByteOrderMark) {
                line.text.clear(); // the format shows in the three characters after the mark
                continue;
            }
            if (line.text.size() >= 3 &&
                (!opensHeader(line.text[0]) || line.text.size() > kLongestHeader))
                return line;
        }
    }
}

// Whether the UTF-16 file open at `fd` holds a line feed at or after byte `from` (even).
bool utf16LineFeedFrom(FileSystem& fs, int fd, off_t from, bool bigEndian) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = fs.pread(fd, buffer, sizeof buffer, from);
        if (n < 0)
            IoError::throwLastErrno();
        if (n < 2)
            return false;
        for (ssize_t i = 0; i + 1 < n; i += 2)
            if (buffer[i + (bigEndian ? 1 : 0)] == '\n' && buffer[i + (bigEndian ? 0 : 1)] == 0)
                return true;
        from += n & ~ssize_t{1};
    }
}

// The first line of a file with a UTF-16 mark, decoded to UTF-8, read as readFirstLine reads
// an 8-bit file. A unit that does not decode ends the text read.
FirstLine readUtf16FirstLine(FileSystem& fs, int fd, bool bigEndian) {
    FirstLine line;
    char buffer[4096];
    off_t offset = 2;
    char16_t high = 0; // a high surrogate waiting for its low one
    bool crPending = false;
    std::optional<bool> lineFeeds; // whether the file holds a LF unit, once asked
    for (;;) {
        const ssize_t n = fs.pread(fd, buffer, sizeof buffer, offset);
        if (n < 0)
            IoError::throwLastErrno();
        if (n < 2) {
            line.complete = true;
            return line;
        }
        for (ssize_t i = 0; i + 1 < n; i += 2) {
            const auto first = static_cast<unsigned char>(buffer[i]);
            const auto second = static_cast<unsigned char>(buffer[i + 1]);
            const auto unit =
                static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
            offset += 2;
            if (unit == '\n') {
                line.complete = true;
                return line;
            }
            if (crPending) {
                crPending = false;
                if (!lineFeeds)
                    lineFeeds = utf16LineFeedFrom(fs, fd, 2, bigEndian);
                if (!*lineFeeds) {
                    line.complete = true;
                    return line;
                }
            }
            if (unit == '\r') {
                crPending = true;
                continue;
            }
            const bool isHigh = unit >= 0xD800 && unit < 0xDC00;
            const bool isLow = unit >= 0xDC00 && unit < 0xE000;
            if ((high != 0) != isLow) {
                line.complete = true;
                return line;
            }
            if (isHigh) {
                high = unit;
                continue;
            }
            appendUtf8(line.text,
                       high ? 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00)
                            : char32_t{unit});
            high = 0;
            if (line.text.size() >= 3 &&
                (!opensHeader(line.text[0]) || line.text.size() > kLongestHeader))
                return line;
        }
    }
}

} // namespace

std::optional<SubtitleFormat> formatOfFirstLine(std::string_view line) {
    if (line.size() < 3)
        return std::nullopt;
    const char c1 = line[0], c2 = line[1], c3 = line[2];
    for (const FormatInfo& row : kSubtitleFormats) {
        switch (row.detection) {
        case FirstLineForm::BracketGroup:
            if (c1 == row.opening && isAsciiDigit(c2) && (isAsciiDigit(c3) || c3 == row.closing))
                return row.format;
            break;
        case FirstLineForm::ClockTime:
            if (isAsciiDigit(c1) &&
                ((isAsciiDigit(c2) && c3 == ':') || (c2 == ':' && isAsciiDigit(c3))))
                return row.format;
            break;
        case FirstLineForm::None:
            break;
        }
    }
    return std::nullopt;
}

std::optional<SubtitleFormat> Czynapisy(const std::string& path, FileSystem& fs) {
    return detectFile(path, fs).format;
}

DetectedFile detectFile(const std::string& path, FileSystem& fs, bool listedAsRegular) {
    // Only regular files are opened: a FIFO or device could block or have side effects.
    const RegularFile file =
        openRegularFile(fs, path.c_str(), listedAsRegular ? NameCheck::None : NameCheck::StatFirst);
    if (!file)
        return {};
    try {
        DetectedFile result = detectOpenFile(fs, file.handle.get());
        result.mode = file.info.st_mode;
        result.device = file.info.st_dev;
        result.inode = file.info.st_ino;
        return result;
    } catch (const IoError&) {
        return {}; // a file that cannot be read is no subtitle file to list
    }
}

DetectedFile detectOpenFile(FileSystem& fs, int fd) {
    char mark[2];
    const ssize_t marked = fs.pread(fd, mark, sizeof mark, 0);
    if (marked < 0)
        IoError::throwLastErrno();
    bool bigEndian = false;
    const FirstLine line =
        startsUtf16(std::string_view(mark, static_cast<size_t>(marked)), bigEndian)
            ? readUtf16FirstLine(fs, fd, bigEndian)
            : readFirstLine(fs, fd);
    DetectedFile result{formatOfFirstLine(line.text), std::nullopt};
    if (result.format && hasFrameRateHeader(*result.format) && line.complete)
        if (const auto rate = frameRateHeader(line.text); rate && isPlausibleRate(*rate))
            result.headerFps = rate;
    return result;
}

} // namespace trelomat
