#pragma once

#include "settings/store.h"

namespace trelomat {

// Whether the program checks for a new version at start: the DWORD "sprawdzaj" in the group of
// the update check, 1 or 0. A missing value or group means yes. Throws SettingsError "Invalid
// data type for 'sprawdzaj'" for a value of another type.
bool updateCheckEnabled(const SettingsStore& store);

// Stores the switch. A group made for it gets the update check's first-time values too, so the
// check finds the values it needs. Throws SettingsError when the store cannot be written.
void storeUpdateCheckEnabled(SettingsStore& store, bool enabled);

} // namespace trelomat
