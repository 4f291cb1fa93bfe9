#pragma once

#include <QString>

namespace trelomat {

// Stores the version line the user does not want to hear of again, in the user's settings.
// Returns false, storing nothing, when the check never created its group. Throws SettingsError
// "Failed to set data for 'pomijaj'" when the settings cannot be written.
bool skipVersion(const QString& line);

} // namespace trelomat
