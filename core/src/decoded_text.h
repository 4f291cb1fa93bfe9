#pragma once

#include "core/conversion_run.h"
#include "core/line_processing.h"
#include "core/text_encoding.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace trelomat {

// The largest file read whole to be decoded; a larger one fails rather than fill the memory.
inline constexpr size_t kLargestDecodedFile = size_t{128} << 20;

// Whether a run reads the file open at `fd` whole and decoded instead of line by line as its
// bytes are: to write SubRip, to change the encoding, and for a UTF-16 file.
bool readsDecoded(FileSystem& fs, int fd, const RunOptions& options);

// The whole content of the file open at `fd`, read with pread, decoded as decodeText does.
// Throws IoError when the file is larger than kLargestDecodedFile or cannot be decoded.
DecodedText readDecoded(FileSystem& fs, int fd);

// Calls `line` with each line of decoded text as LineReader cuts a file's bytes: at LF, every
// CR left out, or at CR when the text holds no LF; empty lines too, the last one's end not
// needed. Throws IoError::lineTooLong() for a line longer than kLongestLine.
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line);

// The run's output for decoded text, in UTF-8: each non-empty line through processLine and
// ended with CR LF; `changed` counts the lines changed or dropped.
std::string rewrittenText(std::string_view text, const LineSettings& settings, size_t& changed);

// The SubRip file the run makes of decoded text, in UTF-8 without a mark.
std::string subRipDocument(std::string_view text, const LineSettings& settings);

// Writes what the run makes of the file open as `source`, read whole and decoded, to
// `temporary`: a SubRip file (UTF-8, with a mark only for Utf8WithMark) when the run is to
// SubRip, else the rewritten lines encoded as encodeWritten says. Returns the bytes written;
// `changed` gets the lines changed or dropped. Throws IoError.
size_t writeDecoded(FileSystem& fs, int source, int temporary, const RunOptions& options,
                    const LineSettings& settings, size_t& changed);

} // namespace trelomat
