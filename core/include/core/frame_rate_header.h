#pragma once

#include "core/frame_rates.h"

#include <optional>
#include <string_view>

namespace trelomat {

// A MicroDVD frame-rate header line: prefix "{1}{1}" or "{0}{0}" and a text that is only a rate
// ("{1}{1}23.976", "{1}{1}25", "{0}{0}29,97"). Gives the rate, or nothing for any other line.
std::optional<Fps> frameRateHeader(std::string_view line);

// The same test on a line already split into prefix and text.
std::optional<Fps> frameRateHeader(std::string_view prefix, std::string_view text);

} // namespace trelomat
