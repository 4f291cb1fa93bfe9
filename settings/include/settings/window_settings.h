#pragma once

#include "core/corrections.h"
#include "core/frame_rates.h"
#include "settings/errors.h"
#include "settings/store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace trelomat {

// The item of the window's frame-rate choice (DomyslneFps, in order) that starts chosen.
inline constexpr std::int32_t kInitialFpsItem = [] {
    for (std::size_t i = 0; i < DomyslneFps.size(); ++i)
        if (DomyslneFps[i].value == kInitialFps)
            return static_cast<std::int32_t>(i);
    return std::int32_t{-1};
}();

// The options the main window's controls hold, with the values a first start shows: the one
// record the window binds its controls to, and the run, the preview and the save read.
struct WindowOptions {
    OpcjeKorekty korekty;               // the corrections box, as the corrections start
    bool format = false;                // convert the timing, to `typ`
    bool kopia = false;                 // keep the old content in a backup
    std::int32_t fps = kInitialFpsItem; // chosen item of the frame-rate choice
    std::int32_t typ = 0;               // chosen item of the target-format choice
    bool utf8 = false; // write subtitles in UTF-8 ("Opcje dodatkowe", stored in [opcje])

    bool operator==(const WindowOptions& other) const;
};

// Everything the main window keeps between runs: its options, its client size, its frame's
// place and the directory it shows.
struct WindowSettings {
    WindowOptions options;
    std::int32_t wysokosc = 592;  // client height
    std::int32_t szerokosc = 496; // client width
    std::int32_t top = 0;         // outer frame, screen pixels
    std::int32_t left = 0;
    std::string sciezka; // the directory shown, as the file system's bytes

    bool operator==(const WindowSettings&) const = default;
};

// Stores the fourteen values at once, in the order kolory, kroj, zamiana, slesz, interpunkcja,
// format, kopia, fps, typ, wysokosc, szerokosc, top, left, sciezka. Throws SettingsError "Failed
// to set data for 'kolory'" when the store cannot be written; nothing is written then.
void saveWindowSettings(SettingsStore& store, const WindowSettings& settings);

// The load of the window's start-up. On the first start (no store yet) it first saves
// `settings`, so the window reads back what it shows; a failed save throws SettingsError "Failed
// to set data for 'kolory'". Then it reads every value in order over `settings`. A missing value
// or one of another type keeps what `settings` held (the window's layout) and the reading goes
// on; the first such value's error is returned: "Failed to get data for '<name>'" or "Invalid
// data type for '<name>'". An "fps" or "typ" that is no item of its choice (DomyslneFps,
// kConversionTargets; -1 included) counts as of another type. A missing "sciezka" reads as
// empty. Last, `utf8` is read from the group "opcje" (utf8Enabled), where a missing value
// means no. A store that cannot be read leaves `settings` as it was.
std::optional<SettingsError> loadWindowSettings(SettingsStore& store, WindowSettings& settings);

} // namespace trelomat
