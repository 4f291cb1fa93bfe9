/*
 * Reads a file as lines through one fixed buffer and writes lines through another, all by way of
 * FileSystem calls, with a negative return thrown as IoError. LineReader fills its buffer with
 * read and hands out each line without its line end and without any CR. On its first use it
 * decides whether lines end in LF or, for a file with no LF at all, in CR. skipByteOrderMark has
 * to run before the first next, because it reads into the buffer from its start. LineWriter
 * gathers bytes until its buffer would overflow and ends every line with CR LF.
 */
#include "core/line_io.h"

#include "core/errors.h"

#include <cstring>
#include <memory>

namespace trelomat {

// With LineEnds::ofTheFile the line end starts as LF and stays unknown until decideLineEnd runs at
// the first next; the other choices fix it here.
LineReader::LineReader(FileSystem& fs, int fd, size_t bufferSize, LineEnds ends)
    : fs_(fs), fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)),
      size_(bufferSize), lineEnd_(ends == LineEnds::carriageReturn ? '\r' : '\n'),
      lineEndKnown_(ends != LineEnds::ofTheFile) {}

bool LineReader::fill() {
    // Once the end has been seen, no further read is made, so later calls return false at once.
    if (eof_)
        return false;
    const ssize_t n = fs_.read(fd_, buffer_.get(), size_);
    if (n < 0)
        IoError::throwLastErrno();
    if (n == 0) {
        eof_ = true;
        return false;
    }
    // Each fill replaces the whole buffer, so a string_view handed out by next points at bytes
    // that the next fill overwrites.
    begin_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
}

// Marked known first, so this runs once whatever it finds. A LF among the bytes already buffered
// settles on LF. Otherwise the file is searched with pread, which leaves the read offset alone,
// and CR is chosen only when the file holds no LF at all. A file that ended within the buffer
// needs no search.
void LineReader::decideLineEnd() {
    lineEndKnown_ = true;
    if (begin_ == end_)
        fill();
    // Everything read so far is still in the buffer.
    if (std::memchr(buffer_.get(), '\n', end_))
        return;
    if (eof_ || !containsLineFeed(fs_, fd_))
        lineEnd_ = '\r';
}

// Reads until the buffer holds at least the mark's length or the file ends. The bytes read stay in
// the buffer for next whether or not they start with the mark; only a found mark is stepped over,
// by moving begin_.
bool LineReader::skipByteOrderMark() {
    // Called before any line is read, so a buffer too small for the mark holds nothing yet.
    if (size_ < kUtf8ByteOrderMark.size()) {
        buffer_ = std::make_unique_for_overwrite<char[]>(kUtf8ByteOrderMark.size());
        size_ = kUtf8ByteOrderMark.size();
    }
    while (end_ < kUtf8ByteOrderMark.size() && !eof_) {
        const ssize_t n = fs_.read(fd_, buffer_.get() + end_, size_ - end_);
        if (n < 0)
            IoError::throwLastErrno();
        if (n == 0)
            eof_ = true;
        end_ += static_cast<size_t>(n);
    }
    if (!std::string_view(buffer_.get(), end_).starts_with(kUtf8ByteOrderMark))
        return false;
    begin_ = kUtf8ByteOrderMark.size();
    return true;
}

namespace {

// Appends bytes to a line, leaving out every CR.
void appendWithoutCr(std::string& line, const char* data, size_t size) {
    // Copies each run of bytes between CRs: for "a\rb\r" that is "a", then "b".
    const char* const stop = data + size;
    while (data < stop) {
        const void* cr = std::memchr(data, '\r', static_cast<size_t>(stop - data));
        const char* segmentEnd = cr ? static_cast<const char*>(cr) : stop;
        line.append(data, static_cast<size_t>(segmentEnd - data));
        data = segmentEnd + (cr ? 1 : 0);
    }
}

} // namespace

// The copy lets the line outlive the next read, which a view into the buffer does not.
bool LineReader::next(std::string& line) {
    std::string_view view;
    const bool found = next(view);
    line.assign(view);
    return found;
}

// Returns false only when no byte is left, so a last line without a line end is still returned.
// The view points either into the buffer or at assembled_, and holds only until the next call.
bool LineReader::next(std::string_view& line) {
    if (!lineEndKnown_) [[unlikely]]
        decideLineEnd();
    // Most lines lie whole in the buffer, with at most the CR of their line end.
    if (begin_ < end_) {
        const char* start = buffer_.get() + begin_;
        const void* lf = std::memchr(start, lineEnd_, end_ - begin_);
        if (lf) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(lf) - start);
            begin_ += length + 1;
            size_t text = length;
            // A CR right before the line end is dropped by shortening the view. A CR elsewhere in
            // the line needs a copy, since a view cannot skip bytes.
            if (text > 0 && start[text - 1] == '\r')
                --text;
            if (!std::memchr(start, '\r', text)) {
                line = std::string_view(start, text);
                return true;
            }
            assembled_.clear();
            appendWithoutCr(assembled_, start, length);
            line = assembled_;
            return true;
        }
    }
    // The line runs past the buffer's end, so its pieces are joined in assembled_ across fills.
    assembled_.clear();
    // lastWasCr_ tells whether the previous piece ended in CR, for a line end found at the very
    // start of the next fill.
    lastWasCr_ = false;
    bool any = false;
    size_t length = 0; // bytes of the line so far, CRs included
    // A line can end in CR LF, so only a line past the limit by two bytes is surely too long.
    const auto count = [&length](size_t bytes) {
        length += bytes;
        if (length > kLongestLine + 1)
            throw IoError::lineTooLong();
    };
    for (;;) {
        if (begin_ == end_ && !fill()) {
            // At the end of the file with no line end, only a CR that ended the last piece may
            // stand past the limit.
            if (length > kLongestLine + (lastWasCr_ ? 1 : 0))
                throw IoError::lineTooLong();
            line = assembled_;
            return any;
        }
        any = true;
        const char* start = buffer_.get() + begin_;
        const size_t available = end_ - begin_;
        const void* lf = std::memchr(start, lineEnd_, available);
        if (lf) {
            const size_t used = static_cast<size_t>(static_cast<const char*>(lf) - start);
            // The CR of a CR LF may sit at the end of the previous piece. Example: with a limit of
            // L, L bytes of text and a CR make a length of L+1, which passes only because crBefore
            // is true.
            const bool crBefore = used > 0 ? start[used - 1] == '\r' : lastWasCr_;
            count(used);
            if (length > kLongestLine + (crBefore ? 1 : 0))
                throw IoError::lineTooLong();
            appendWithoutCr(assembled_, start, used);
            begin_ += used + 1;
            line = assembled_;
            return true;
        }
        count(available);
        // available is never zero here, since the buffer either still held bytes or was just
        // filled.
        lastWasCr_ = start[available - 1] == '\r';
        appendWithoutCr(assembled_, start, available);
        begin_ = end_;
    }
}

// Searches the whole file from offset 0 with pread, so the reader's own offset does not move.
bool containsLineFeed(FileSystem& fs, int fd) {
    constexpr size_t kLargestRead = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kLargestRead);
    // Almost every file shows a LF in its first line: a small first read spares copying the
    // start of the file that the lines are read from next.
    size_t chunk = 4 * 1024;
    for (off_t offset = 0;;) {
        const ssize_t n = fs.pread(fd, buffer.get(), chunk, offset);
        if (n < 0)
            IoError::throwLastErrno();
        if (n == 0)
            return false;
        if (std::memchr(buffer.get(), '\n', static_cast<size_t>(n)))
            return true;
        offset += n;
        chunk = kLargestRead;
    }
}

// A write may take fewer bytes than asked, so the rest is written again; a write that takes
// nothing is reported as a full disk instead of looping.
void writeAll(FileSystem& fs, int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = fs.write(fd, data, size);
        if (n < 0)
            IoError::throwLastErrno();
        if (n == 0)
            throw IoError(kDiskFull);
        data += n;
        size -= static_cast<size_t>(n);
    }
}

LineWriter::LineWriter(FileSystem& fs, int fd, size_t bufferSize)
    : fs_(fs), fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)),
      size_(bufferSize) {}

// A piece that fits joins the buffer. One that does not first flushes it, and a piece larger than
// the whole buffer then goes straight to the file, so the bytes keep their order.
void LineWriter::append(std::string_view bytes) {
    if (used_ + bytes.size() > size_) {
        flush();
        if (bytes.size() > size_) {
            writeAll(fs_, fd_, bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

// Every line gets CR LF, whatever line end the file had when it was read.
void LineWriter::writeLine(std::string_view line) {
    append(line);
    append("\r\n");
}

void LineWriter::flush() {
    // used_ is cleared before writing, so after a failed write the buffered bytes are not written
    // again by a later flush.
    const size_t size = used_;
    used_ = 0;
    writeAll(fs_, fd_, buffer_.get(), size);
}

} // namespace trelomat
