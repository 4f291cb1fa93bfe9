/*
 * Turns a path's bytes into UTF-8 for display, one slash-separated component at a time. A
 * component that is already valid UTF-8 is kept as is, and any other is read byte by byte as
 * Windows-1250.
 */
#include "filelist/display_name.h"

#include "core/text_encoding.h"

namespace trelomat {

namespace {

void appendPart(std::string& out, std::string_view part) {
    if (isValidUtf8(part)) {
        out += part;
        return;
    }
    // The five bytes Windows-1250 leaves undefined show as U+FFFD.
    for (const char byte : part) {
        const char16_t c = windows1250Character(static_cast<unsigned char>(byte));
        appendUtf8(out, c != 0 ? char32_t{c} : char32_t{0xFFFD});
    }
}

} // namespace

std::string displayName(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (;;) {
        // Splitting first means one name that is not UTF-8 does not recode its valid neighbours.
        const size_t slash = bytes.find('/');
        appendPart(out, bytes.substr(0, slash));
        if (slash == std::string_view::npos)
            return out;
        out += '/';
        bytes.remove_prefix(slash + 1);
    }
}

} // namespace trelomat
