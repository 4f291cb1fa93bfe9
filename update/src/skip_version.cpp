/*
 * Stores the skipped version line in the default settings file's store.
 */
#include "update/skip_version.h"

#include "settings/update_state.h"

namespace trelomat {

bool skipVersion(const QString& line) {
    SettingsStore store(SettingsStore::defaultFile());
    return storeSkippedLine(store, line.toStdString());
}

} // namespace trelomat
