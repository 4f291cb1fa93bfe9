#pragma once

#include "core/file_system.h"

#include <string>
#include <string_view>
#include <vector>

namespace trelomat {

// Reads a text file line by line without holding it whole. A line ends at LF; a CR is never part
// of a line, wherever it stands; the last line needs no line end. Every other byte, Ctrl-Z
// included, is data. A failed read throws IoError.
class LineReader {
public:
    LineReader(FileSystem& fs, int fd, size_t bufferSize = 64 * 1024);

    // Reads the next line into `line`; false at the end of the file.
    bool next(std::string& line);
    // The same without copying: `line` stays valid until the next call.
    bool next(std::string_view& line);

private:
    bool fill();

    FileSystem& fs_;
    int fd_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    std::string assembled_; // a line that straddles reads or holds a CR inside
};

// Writes lines ending in CR LF through a buffer. A failed or short write throws IoError.
class LineWriter {
public:
    LineWriter(FileSystem& fs, int fd, size_t bufferSize = 64 * 1024);

    void writeLine(std::string_view line);
    // Writes out everything buffered.
    void flush();

private:
    void append(std::string_view bytes);

    FileSystem& fs_;
    int fd_;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

// Writes all of `size` bytes, retrying partial writes; a write that stores nothing throws
// IoError "Disk full".
void writeAll(FileSystem& fs, int fd, const char* data, size_t size);

} // namespace trelomat
