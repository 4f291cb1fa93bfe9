// Format detection of a file from its first bytes. The file's format is the one its first line
// (without CRs and a UTF-8 byte-order mark, decoded from UTF-16 after a UTF-16 mark) shows in its
// first three characters, and a MicroDVD or MPL2 file declares a rate exactly when that whole
// line is a frame-rate header short enough to be read, with a rate a run can use.

#include "core/detection.h"
#include "core/frame_rate_header.h"
#include "core/text_encoding.h"
#include "fuzz_scratch.h"

#include <string>

using namespace trelomat;

namespace {

// Detection reads no further into a first line than this.
constexpr size_t kLongestHeader = 64;

// A UTF-16 file's text after its mark, up to a unit that does not decode.
std::string decodedUntilABadUnit(std::string_view bytes, bool bigEndian) {
    std::string text;
    char16_t high = 0;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit =
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
        const bool isLow = unit >= 0xDC00 && unit < 0xE000;
        if ((high != 0) != isLow)
            break;
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
            continue;
        }
        appendUtf8(text, high ? 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00)
                              : char32_t{unit});
        high = 0;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view content = bytes;
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    // A file with a UTF-16 mark is read as the text it decodes to, up to a unit that does not
    // decode; its first line ends at a CR when the file holds no LF unit at all.
    bool bigEndian = false;
    std::string decoded;
    size_t end = std::string_view::npos;
    if (startsUtf16(bytes, bigEndian)) {
        decoded = decodedUntilABadUnit(bytes, bigEndian);
        content = decoded;
        bool lineFeed = false;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            lineFeed |=
                bytes[i + (bigEndian ? 1 : 0)] == '\n' && bytes[i + (bigEndian ? 0 : 1)] == 0;
        end = lineFeed ? content.find('\n') : content.find('\r');
    } else {
        // Lines as the run reads them: in a file without any LF each CR ends a line, else CRs
        // are dropped.
        end = content.find(bytes.find('\n') == std::string_view::npos ? '\r' : '\n');
    }
    std::string firstLine;
    for (const char c : content.substr(0, end))
        if (c != '\r')
            firstLine += c;

    const auto format = formatOfFirstLine(firstLine);
    fuzz::check(format == formatOfFirstLine(std::string_view(firstLine).substr(0, 3)),
                "only the first three characters count");

    const std::string path = scratch.write("napisy.txt", bytes);
    const DetectedFile detected = detectFile(path);
    fuzz::check(detected.format == format, "the file's format is its first line's");
    fuzz::check(Czynapisy(path) == format, "Czynapisy agrees with detectFile");
    const bool readable = (format == SubtitleFormat::MicroDvd || format == SubtitleFormat::Mpl2) &&
                          firstLine.size() <= kLongestHeader;
    auto header = readable ? frameRateHeader(firstLine) : std::nullopt;
    if (header && !isPlausibleRate(*header))
        header.reset();
    fuzz::check(detected.headerFps.has_value() == header.has_value() &&
                    (!header || *detected.headerFps == *header),
                "a rate comes from a frame-rate header only");
    return 0;
}
