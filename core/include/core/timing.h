#pragma once

#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace trelomat {

// Frame rates are 80-bit extended floats; every result must match that format bit for bit.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::radix == 2,
              "Trelomat needs long double to be the 80-bit extended format (64-bit significand), "
              "as on x86-64: timing conversions would give other frame numbers otherwise.");

using Fps = long double;

// The default frame rates behind the items of the fps choice, by item index.
inline constexpr std::array<Fps, 7> DomyslneFps = {12.0L, 14.998L, 23.976L, 24.0L,
                                                   25.0L, 29.97L,  30.0L};

// Target format indexes of the format choice.
inline constexpr int kCelMDVD = 0;
inline constexpr int kCelMPL2 = 1;

// Rewrites a timing prefix into the other bracket format at frame rate `fps`.
// `zrodlo` is the second character of the file's detection result ('m' MicroDVD, 'M' MPL2).
// "[5][47]" from 'M' to target 0 at 25 fps gives "{12}{117}". A prefix that needs no
// conversion, or cannot be converted (not in the source's bracket form, a non-digit in a group,
// groups not adjacent, a value or result beyond 32 bits), comes back unchanged.
std::string KonwertujCzas(std::string_view prefiks, char zrodlo, int cel, Fps fps);

// Appends the converted prefix to `out`; the allocation-free form of KonwertujCzas.
void konwertujCzasDo(std::string_view prefiks, char zrodlo, int cel, Fps fps, std::string& out);

} // namespace trelomat
