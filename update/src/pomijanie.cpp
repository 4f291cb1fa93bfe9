/*
 * Stores the version line to skip in the default settings file's store.
 */
#include "update/pomijanie.h"

#include "settings/stan_aktualizacji.h"

namespace trelomat {

bool zapiszPomijanaWersje(const QString& wersja) {
    SettingsStore store(SettingsStore::defaultFile());
    return zapiszPomijaj(store, wersja.toStdString());
}

} // namespace trelomat
