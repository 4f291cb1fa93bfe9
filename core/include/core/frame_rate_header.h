#pragma once

#include "core/frame_rates.h"
#include "core/subtitle_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// A frame-rate header line: the MicroDVD prefix "{1}{1}" or "{0}{0}", or the MPL2 prefix
// "[0][0]", and a text that is only a rate ("{1}{1}23.976", "{1}{1}25", "{0}{0}29,97",
// "[0][0]25.000"). Gives the rate, or nothing for any other line.
std::optional<Fps> frameRateHeader(std::string_view line);

// The same test on a line already split into prefix and text.
std::optional<Fps> frameRateHeader(std::string_view prefix, std::string_view text);

// Whether files of `format` can declare their rate in a frame-rate header line.
bool hasFrameRateHeader(SubtitleFormat format);

// Appends the frame-rate header line that declares `fps` in `format`, the rate with three
// decimals: "{1}{1}23.976" for MicroDVD, "[0][0]25.000" for MPL2. `format` must have one.
void appendFrameRateHeader(SubtitleFormat format, Fps fps, std::string& out);

} // namespace trelomat
