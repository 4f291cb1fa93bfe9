#pragma once

#include <array>
#include <limits>
#include <string_view>

namespace trelomat {

// Frame rates are 80-bit extended floats; every result must match that format bit for bit.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::radix == 2,
              "Trelomat needs long double to be the 80-bit extended format (64-bit significand), "
              "as on x86-64: timing conversions would give other frame numbers otherwise.");

using Fps = long double;

// One of the default rates a user can choose for files whose movie is unknown.
struct StandardRate {
    Fps value;
    std::string_view listText;  // as the window's fps choice shows it: "25.000"
    std::string_view shortText; // as the command line takes and shows it: "25"
};

// The default rates, in the order of the window's fps choice.
inline constexpr std::array<StandardRate, 7> DomyslneFps = {{
    {12.0L, "12.000", "12"},
    {14.998L, "14.998", "14.998"},
    {23.976L, "23.976", "23.976"},
    {24.0L, "24.000", "24"},
    {25.0L, "25.000", "25"},
    {29.97L, "29.970", "29.97"},
    {30.0L, "30.000", "30"},
}};

// The default rate before the user has chosen one.
inline constexpr Fps kInitialFps = 23.976L;

} // namespace trelomat

namespace trelomat {

// Whether a rate that a movie or a frame-rate header declares can be used. Any other counts as
// unknown: 0.0000001 or 1,000,000 fps would turn every timing into 0 or beyond 32 bits.
constexpr bool isPlausibleRate(Fps fps) {
    return fps >= 1.0L && fps <= 1000.0L;
}

} // namespace trelomat
