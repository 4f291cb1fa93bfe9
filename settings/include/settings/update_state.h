#pragma once

#include "settings/store.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// The group of the update check, its own section of the settings file.
inline constexpr std::string_view kUpdateGroup = "aktualizacja";

struct UpdateState {
    double aktualizacja = 0.0; // day of the last check that received text, days since 1899-12-30
    std::string pomijaj;       // the version line not to be told about again, UTF-8
};

// Creates the group with its first-time values (day 0.0, empty "pomijaj") when it is absent.
// Throws SettingsError when the store cannot be written.
void createUpdateState(SettingsStore& store);

// The group's values; nothing when the group is absent or the store cannot be read. A missing
// or damaged value reads as its first-time value: an "aktualizacja" that is not an 8-byte binary
// as day 0.0 (never checked), a "pomijaj" that is not a string as empty.
std::optional<UpdateState> readUpdateState(const SettingsStore& store);

// Each stores one value into the group and returns false, storing nothing, when the group is
// absent. Throws SettingsError "Failed to set data for '<name>'" when the store cannot be written.
bool storeCheckDay(SettingsStore& store, double day);
bool storeSkippedLine(SettingsStore& store, const std::string& line);

} // namespace trelomat
