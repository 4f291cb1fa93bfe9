#pragma once

#include <string>
#include <string_view>

namespace trelomat {

// Text with file names for the screen, as UTF-8: each "/"-separated part that is not valid
// UTF-8 is read as Windows-1250, the code page of most old Polish names. For display only:
// files are always reached through their bytes.
std::string displayName(std::string_view bytes);

} // namespace trelomat
