#include "core/error_text.h"

#include <charconv>
#include <cstring>

namespace trelomat {
namespace {

// The system's own words for the error number of a message "I/O error N", which has no text of
// its own: "Not a directory" for 20. Always in English, whatever the locale; nothing for another
// message or a number the system does not know.
const char* systemExplanation(std::string_view message) {
    constexpr std::string_view kPrefix = "I/O error ";
    if (!message.starts_with(kPrefix))
        return nullptr;
    const std::string_view digits = message.substr(kPrefix.size());
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (error != std::errc() || end != digits.data() + digits.size())
        return nullptr;
    return ::strerrordesc_np(code);
}

} // namespace

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (const char* explanation = systemExplanation(message))
        return text + " (" + explanation + ").";
    // Compared as unsigned bytes, the way the code page orders its characters.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace trelomat
