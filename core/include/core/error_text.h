#pragma once

#include <string>
#include <string_view>

namespace trelomat {

// The text an error box shows for an error's message: a full stop is appended only when the last
// character sorts after "." ("Disk full" gets one; "Failed to get data for 'kolory'" and an empty
// message get none). A message "I/O error N", a code without a text of its own, also gets the
// system's explanation of N: "I/O error 20 (Not a directory).".
std::string errorBoxText(std::string_view message);

} // namespace trelomat
