#pragma once

#include "core/frame_rates.h"

#include <cstdint>

namespace trelomat {

// What a movie's header tells; all zero when the movie is unknown.
struct MovieData {
    Fps fps = 0;              // frames per second
    std::int32_t height = 0;  // in pixels
    std::int32_t width = 0;   // in pixels
    std::int32_t seconds = 0; // the running time, whole seconds
};

} // namespace trelomat
