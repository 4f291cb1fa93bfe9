#pragma once

#include "settings/errors.h"
#include "settings/store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace trelomat {

// Everything the main window keeps between runs, in the order it is stored, with the values of
// the window's layout. The window copies its controls into this struct and back.
struct WindowSettings {
    bool kolory = true;
    bool kroj = true;
    bool zamiana = true;
    bool slesz = false;
    bool interpunkcja = true;
    bool format = false;
    bool kopia = false;
    std::int32_t fps = 2;         // selected index of the frame-rate combo, -1 for none
    std::int32_t typ = 0;         // selected index of the target-format combo, -1 for none
    std::int32_t wysokosc = 592;  // client height
    std::int32_t szerokosc = 496; // client width
    std::int32_t top = 0;         // outer frame, screen pixels
    std::int32_t left = 0;
    std::string sciezka; // the directory shown, as the file system's bytes
};

// Stores the fourteen values at once. Throws SettingsError "Failed to set data for 'kolory'"
// when the store cannot be written; nothing is written then.
void zapiszUstawienia(SettingsStore& store, const WindowSettings& settings);

// The load of the window's start-up. On the first start (no store yet) it first saves
// `settings`, so the window reads back what it shows; a failed save throws SettingsError "Failed
// to set data for 'kolory'". Then it reads every value in order over `settings`. A missing value
// or one of another type keeps what `settings` held (the window's layout) and the reading goes
// on; the first such value's error is returned: "Failed to get data for '<name>'" or "Invalid
// data type for '<name>'". A missing "sciezka" reads as empty. A store that cannot be read
// leaves `settings` as it was.
std::optional<SettingsError> loadWindowSettings(SettingsStore& store, WindowSettings& settings);

} // namespace trelomat
