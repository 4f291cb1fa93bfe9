#pragma once

#include <string_view>

namespace trelomat {

// The subtitle formats the program recognises.
enum class SubtitleFormat { MicroDvd, Mpl2, TmPlayer };

// The format's tag: "mDVD", "MPL2" or "TMP"; also the items of the target-format choice.
constexpr std::string_view formatTag(SubtitleFormat format) {
    switch (format) {
    case SubtitleFormat::MicroDvd:
        return "mDVD";
    case SubtitleFormat::Mpl2:
        return "MPL2";
    case SubtitleFormat::TmPlayer:
        return "TMP";
    }
    return {};
}

// The detection result as the file list's label and `trelomat-cli detect` show it: the tag
// between slashes, "/mDVD/", "/MPL2/" or "/TMP/".
constexpr std::string_view detectionText(SubtitleFormat format) {
    switch (format) {
    case SubtitleFormat::MicroDvd:
        return "/mDVD/";
    case SubtitleFormat::Mpl2:
        return "/MPL2/";
    case SubtitleFormat::TmPlayer:
        return "/TMP/";
    }
    return {};
}

} // namespace trelomat
