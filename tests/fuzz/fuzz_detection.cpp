// Format detection of a file from its first bytes. The file's format is the one its first line
// (without CRs and a UTF-8 byte-order mark) shows in its first three characters, and a MicroDVD
// or MPL2 file declares a rate exactly when that whole line is a frame-rate header short enough
// to be read, with a rate a run can use.

#include "core/detection.h"
#include "core/frame_rate_header.h"
#include "fuzz_scratch.h"

#include <string>

using namespace trelomat;

namespace {

// Detection reads no further into a first line than this.
constexpr size_t kLongestHeader = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view content = bytes;
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    // Lines as the run reads them: in a file without any LF each CR ends a line, else CRs are
    // dropped.
    std::string firstLine;
    const bool crEndsLines = bytes.find('\n') == std::string_view::npos;
    for (const char c : content.substr(0, content.find(crEndsLines ? '\r' : '\n')))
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
