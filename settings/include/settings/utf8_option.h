#pragma once

#include "settings/store.h"

#include <string_view>

namespace trelomat {

// The group of the options of "Opcje dodatkowe" that steer the run.
inline constexpr std::string_view kOptionsGroup = "opcje";

// Whether the run writes subtitles in UTF-8: the DWORD "utf8" in the group "opcje", 1 or 0. A
// missing value or group means no. Throws SettingsError "Invalid data type for 'utf8'" for a
// value of another type.
bool utf8Enabled(const SettingsStore& store);

// Stores the switch, making the group when it is absent. Throws SettingsError when the store
// cannot be written.
void storeUtf8Enabled(SettingsStore& store, bool enabled);

} // namespace trelomat
