#pragma once

#include "core/frame_rates.h"
#include "core/subtitle_format.h"

#include <string>
#include <string_view>

namespace trelomat {

// Rewrites a timing prefix of a file in format `source` into format `target` at frame rate `fps`:
// "[5][47]" from MPL2 to MicroDVD at 25 fps gives "{12}{117}". An empty start group counts as
// 0; an empty end group stays empty: "{60}{}" gives "[24][]". Only times in frames and times in
// tenths of a second convert, into each other (MicroDVD and MPL2); TMPlayer times never do. A
// prefix that needs no conversion, or cannot be converted (not in the source's bracket form, a
// non-digit in a group, groups not adjacent, a value or result beyond 32 bits), comes back
// unchanged.
std::string KonwertujCzas(std::string_view prefix, SubtitleFormat source, SubtitleFormat target,
                          Fps fps);

// Whether a run converting files of format `source` to `target` converts their times: frames
// and tenths of a second convert into each other, nothing else does.
bool timingsConvert(SubtitleFormat source, SubtitleFormat target);

// Appends the converted prefix to `out`; the allocation-free form of KonwertujCzas.
void appendConvertedTime(std::string_view prefix, SubtitleFormat source, SubtitleFormat target,
                         Fps fps, std::string& out);

} // namespace trelomat
