#include "core/error_text.h"

namespace trelomat {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as unsigned bytes, the way the code page orders its characters.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace trelomat
