#pragma once

#include "core/frame_rates.h"
#include "filelist/entry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trelomat {

// A frame rate as the hint shows it: rounded to five significant digits, then three decimals,
// with the locale's decimal separator: 23.976215 gives "23.976" or "23,976".
std::string fpsText(Fps fps, std::string_view separator);

// A running time as hours:minutes:seconds, each at least two digits: 445445 gives "123:44:05".
std::string durationText(std::int32_t seconds);

// The hint of an entry: its directory, then each of the lines "Rozdzielczosc: 720x576" (the
// movie's picture size), "fps: 25.000" (the entry's rate, from the movie or the file's header)
// and "Czas trwania : 01:30:00" (the movie's running time) whose value is known, joined by CR LF.
std::string entryHint(const plik& entry, std::string_view separator);

// Status panel 2: "  Zaznaczono : 2/3" for 2 ticked of 3 entries.
std::string tickedText(std::size_t ticked, std::size_t total);

// Whether an entry shows in red: the timing conversion is on and its movie rate is unknown.
bool unknownRate(const plik& entry, bool conversion);

// Status panel 3: "  Nieznane fps: 2/5" for 2 flagged of 5 entries, or "" when none is flagged.
std::string unknownRatesText(std::size_t flagged, std::size_t total);

} // namespace trelomat
