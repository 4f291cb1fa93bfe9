#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// The path of the first entry of a dropped "text/uri-list", as the file system's bytes: the
// percent-encoded bytes of a "file:" URI of this machine, decoded without any character set.
// Nothing when the first entry is not a local file: "file:///tmp/a%20b.txt" gives
// "/tmp/a b.txt", "http://host/a.txt" gives nothing.
std::optional<std::string> firstDroppedFile(std::string_view uriList);

// Whether the file name ends in the extension ".txt", in any letter case.
bool hasTxtExtension(std::string_view path);

} // namespace trelomat
