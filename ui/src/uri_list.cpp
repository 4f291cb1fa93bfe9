/*
 * Finds the first local file named in a text/uri-list payload, and tests whether a path's last
 * component has a txt extension. firstDroppedFile walks the payload line by line and skips blank
 * lines and lines starting with '#'. The first line left decides the result: it must be a file URI
 * whose host thisMachine accepts, and its path is then percent-decoded by percentDecoded.
 */
#include "ui/uri_list.h"

#include "core/ascii_case.h"
#include "core/ascii_digits.h"

#include <QString>
#include <QSysInfo>
#include <algorithm>

namespace trelomat {

namespace {

std::string percentDecoded(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' followed by two hex digits becomes the one byte they spell, so "%20" gives a
        // space; a '%' without two hex digits after it is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            bytes +=
                static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

bool thisMachine(std::string_view host) {
    return host.empty() || equalIgnoringCase(host, "localhost") ||
           equalIgnoringCase(host, QSysInfo::machineHostName().toStdString());
}

} // namespace

std::optional<std::string> firstDroppedFile(std::string_view uriList) {
    while (!uriList.empty()) {
        // find gives npos when no newline is left, and min turns that into the size, so the last
        // line counts even without a newline.
        const std::size_t end = std::min(uriList.find('\n'), uriList.size());
        std::string_view line = uriList.substr(0, end);
        uriList.remove_prefix(std::min(end + 1, uriList.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        constexpr std::string_view scheme = "file://";
        // Later lines are never tried: a first entry with another scheme gives no file at all.
        if (line.size() < scheme.size() ||
            !equalIgnoringCase(line.substr(0, scheme.size()), scheme))
            return std::nullopt;
        line.remove_prefix(scheme.size());
        const std::size_t pathStart = line.find('/');
        if (pathStart == std::string_view::npos || !thisMachine(line.substr(0, pathStart)))
            return std::nullopt;
        std::string path = percentDecoded(line.substr(pathStart));
        // A NUL byte cannot be part of a file name.
        if (path.find('\0') != std::string::npos)
            return std::nullopt;
        return path;
    }
    return std::nullopt;
}

bool hasTxtExtension(std::string_view path) {
    // With no '/' rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    return endsInTxt(path.substr(path.rfind('/') + 1));
}

} // namespace trelomat
