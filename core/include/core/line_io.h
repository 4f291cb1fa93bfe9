#pragma once

#include "core/file_system.h"

#include <memory>
#include <string>
#include <string_view>

namespace trelomat {

// The UTF-8 byte-order mark; only the start of a file can carry one.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What ends a line: LF, CR alone, or whichever the file itself uses.
enum class LineEnds { lineFeed, carriageReturn, ofTheFile };

// Reads a text file line by line without holding it whole. A line ends at LF; a CR is never part
// of a line, wherever it stands; the last line needs no line end. A file whose lines end with CR
// alone (no LF anywhere) is read with LineEnds::carriageReturn: each CR ends a line;
// LineEnds::ofTheFile decides that from the file's own bytes. Every other byte, Ctrl-Z included,
// is data. A failed read throws IoError, and so does a line longer than kLongestLine bytes.
class LineReader {
public:
    LineReader(FileSystem& fs, int fd, size_t bufferSize = 64 * 1024,
               LineEnds ends = LineEnds::lineFeed);

    // Skips a UTF-8 byte-order mark at the start of the file and returns whether there was one.
    // Called before the first line; later lines keep those bytes as data.
    bool skipByteOrderMark();
    // Reads the next line into `line`; false at the end of the file.
    bool next(std::string& line);
    // The same without copying: `line` stays valid until the next call.
    bool next(std::string_view& line);

private:
    bool fill();
    // Lines end at CR when no LF is anywhere in the file: the bytes read first usually show one.
    void decideLineEnd();

    FileSystem& fs_;
    int fd_;
    std::unique_ptr<char[]> buffer_; // never zeroed: only the bytes read are looked at
    size_t size_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    char lineEnd_;
    bool lineEndKnown_;
    bool lastWasCr_ = false; // the last byte of a read that ended inside a line was a CR
    std::string assembled_;  // a line that straddles reads or holds a CR inside
};

// Whether the file open at `fd` holds a line feed anywhere; read with pread, so the file's
// offset stays where it is. Stops at the first one.
bool containsLineFeed(FileSystem& fs, int fd);

// Writes lines ending in CR LF through a buffer. A failed or short write throws IoError.
class LineWriter {
public:
    LineWriter(FileSystem& fs, int fd, size_t bufferSize = 64 * 1024);

    void writeLine(std::string_view line);
    // Writes bytes as they are, with no line end.
    void append(std::string_view bytes);
    // Writes out everything buffered.
    void flush();

private:
    FileSystem& fs_;
    int fd_;
    std::unique_ptr<char[]> buffer_; // never zeroed: only the bytes appended are written
    size_t size_;
    size_t used_ = 0;
};

// Writes all of `size` bytes, retrying partial writes; a write that stores nothing throws
// IoError "Disk full".
void writeAll(FileSystem& fs, int fd, const char* data, size_t size);

} // namespace trelomat
