/*
 * Handles a run that reads a subtitle file whole and decoded, instead of line by line as its bytes
 * are. readsDecoded picks that path. writeDecoded then reads the file with readDecoded and splits
 * it with forEachLine. It either builds a SubRip document or rewrites each line and re-encodes the
 * result, and writes the bytes to a temporary file. Every read uses pread at an explicit offset,
 * so the descriptor's own file offset is never moved.
 */
#include "decoded_text.h"

#include "core/errors.h"
#include "core/line_io.h"
#include "subrip.h"

#include <cerrno>
#include <sys/stat.h>

namespace trelomat {

bool readsDecoded(FileSystem& fs, int fd, const RunOptions& options) {
    // SubRip output or a change of encoding always needs the decoded text; otherwise only a UTF-16
    // start decides it.
    if (options.format == SubtitleFormat::SubRip || options.encoding != WrittenEncoding::AsRead)
        return true;
    char start[2];
    const ssize_t n = fs.pread(fd, start, sizeof start, 0);
    if (n < 0)
        IoError::throwLastErrno();
    bool bigEndian = false;
    // A file shorter than two bytes gives a shorter view; the endianness found here is not used.
    return startsUtf16(std::string_view(start, static_cast<size_t>(n)), bigEndian);
}

DecodedText readDecoded(FileSystem& fs, int fd) {
    struct stat info {};
    if (fs.fstat(fd, &info) != 0)
        IoError::throwLastErrno();
    std::string bytes;
    // The fstat size only sizes the reservation; the loop reads until pread returns 0, so the
    // actual end of the file decides how much is read.
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        // The offset is the count of bytes kept so far, so each pread continues exactly where the
        // previous one stopped.
        const ssize_t n = fs.pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (n < 0)
            IoError::throwLastErrno();
        if (n == 0)
            break;
        // Checked before appending, so bytes never grows past kLargestDecodedFile; a file of
        // exactly that size is accepted.
        if (bytes.size() + static_cast<size_t>(n) > kLargestDecodedFile)
            throw IoError::otherFailure(EFBIG, "File larger than 128 MiB to decode");
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return decodeText(bytes);
}

void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line) {
    // One separator is chosen for the whole text: "a\r\nb" holds a LF, so it splits into "a\r" and
    // "b" and the CR is then removed; "a\rb" holds no LF and splits at the CR.
    const char end = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    std::string withoutCr;
    // A text ending in its separator yields no empty last line, because begin then equals
    // text.size(): "a\n" gives just "a".
    for (size_t begin = 0; begin < text.size();) {
        size_t stop = text.find(end, begin);
        if (stop == std::string_view::npos)
            stop = text.size();
        std::string_view piece = text.substr(begin, stop - begin);
        begin = stop + 1;
        // withoutCr is reused for every line, so a view passed to the callback is valid only until
        // that callback returns.
        if (piece.find('\r') != std::string_view::npos) {
            withoutCr.clear();
            for (const char c : piece)
                if (c != '\r')
                    withoutCr += c;
            piece = withoutCr;
        }
        // The length is measured after the CRs are removed.
        if (piece.size() > kLongestLine)
            throw IoError::lineTooLong();
        line(piece);
    }
}

std::string rewrittenText(std::string_view text, const LineSettings& settings, size_t& changed) {
    std::string out;
    std::string output;
    forEachLine(text, [&](std::string_view line) {
        // Empty lines are left out of the output and counted as changed.
        if (line.empty()) {
            ++changed;
            return;
        }
        processLine(line, settings, output);
        if (output != line)
            ++changed;
        out += output;
        // Every kept line ends with CR LF, whatever ends the file's lines had.
        out += "\r\n";
    });
    return out;
}

std::string subRipDocument(std::string_view text, const LineSettings& settings) {
    SubRipWriter writer(settings);
    size_t number = 0;
    // Lines are numbered from 1 in reading order, and empty lines take a number too.
    forEachLine(text, [&](std::string_view line) { writer.add(line, ++number); });
    return writer.finish();
}

namespace {

size_t countLines(std::string_view text) {
    size_t lines = 0;
    // Counts with the same splitting as the writers, so the total matches the lines they were
    // given.
    forEachLine(text, [&](std::string_view) { ++lines; });
    return lines;
}

} // namespace

size_t writeDecoded(FileSystem& fs, int source, int temporary, const RunOptions& options,
                    const LineSettings& settings, size_t& changed) {
    const DecodedText text = readDecoded(fs, source);
    std::string bytes;
    if (options.format == SubtitleFormat::SubRip) {
        if (options.encoding == WrittenEncoding::Utf8WithMark)
            bytes = kUtf8ByteOrderMark;
        bytes += subRipDocument(text.utf8, settings);
        // For SubRip, changed is the total number of lines, not a comparison with the input.
        changed = countLines(text.utf8); // every line went into the new file or was dropped
    } else {
        bytes = encodeWritten(rewrittenText(text.utf8, settings, changed), text, options.encoding);
    }
    // Nothing reaches the temporary file if reading, decoding or building the text threw.
    writeAll(fs, temporary, bytes.data(), bytes.size());
    return bytes.size();
}

} // namespace trelomat
