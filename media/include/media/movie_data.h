#pragma once

#include "core/frame_rates.h"

#include <cstdint>

namespace trelomat {

// What a movie's header tells; all zero when the movie is unknown.
struct MovieData {
    Fps fps = 0;                  // frames per second
    std::int32_t wysokosc = 0;    // height in pixels
    std::int32_t szerokosc = 0;   // width in pixels
    std::int32_t czasTrwania = 0; // running time, whole seconds
};

} // namespace trelomat
