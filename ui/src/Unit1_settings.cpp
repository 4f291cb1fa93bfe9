#include "settings/errors.h"
#include "settings/store.h"
#include "settings/window_settings.h"
#include "ui/Unit1.h"
#include "ui/application.h"

#include <QCheckBox>
#include <QComboBox>
#include <system_error>

namespace trelomat {

namespace {

// The window's current state, as the settings keep it.
WindowSettings ustawieniaOkna(const Tform1& form) {
    return {
        .kolory = form.kolory->isChecked(),
        .kroj = form.kroj->isChecked(),
        .zamiana = form.zamiana->isChecked(),
        .slesz = form.slesz->isChecked(),
        .interpunkcja = form.interpunkcja->isChecked(),
        .format = form.format->isChecked(),
        .kopia = form.kopia->isChecked(),
        .fps = form.fps->currentIndex(),
        .typ = form.typ->currentIndex(),
        .wysokosc = form.height(),
        .szerokosc = form.width(),
        .top = form.y(),
        .left = form.x(),
        .sciezka = form.katalog().string(),
    };
}

// Ticking a box the way a click would: its handler runs when the tick changes.
void zastosujOpcje(Tform1& form, const WindowSettings& u) {
    form.kolory->setChecked(u.kolory);
    form.kroj->setChecked(u.kroj);
    form.zamiana->setChecked(u.zamiana);
    form.slesz->setChecked(u.slesz);
    form.interpunkcja->setChecked(u.interpunkcja);
    form.format->setChecked(u.format);
    form.kopia->setChecked(u.kopia);
    // An index outside the list leaves the combo without a selection.
    form.fps->setCurrentIndex(u.fps);
    form.typ->setCurrentIndex(u.typ);
    // The size limits still apply: the width stays, the height is clamped.
    form.resize(u.szerokosc, u.wysokosc);
    form.move(u.left, u.top);
}

} // namespace

void Tform1::ZapiszUstawienia() {
    SettingsStore store(SettingsStore::defaultFile());
    zapiszUstawienia(store, ustawieniaOkna(*this));
}

void Tform1::wczytajUstawieniaOkna() {
    SettingsStore store(SettingsStore::defaultFile());
    // The first start stores what the window shows. Without a store there is nothing to load,
    // so a failure is reported and the start goes on with the window's defaults.
    if (!store.exists() && !runHandler([this] { ZapiszUstawienia(); }))
        return;
    WindowSettings u = ustawieniaOkna(*this);
    try {
        loadWindowSettings(store, u);
    } catch (const SettingsError&) {
        // The values read before the bad one stay applied; the directory comes last.
        zastosujOpcje(*this, u);
        throw;
    }
    zastosujOpcje(*this, u);
    // A directory that is gone, or none at all, leaves the home directory shown.
    std::error_code error;
    if (!u.sciezka.empty())
        std::filesystem::current_path(u.sciezka, error);
    pokazKatalog(std::filesystem::current_path(error));
}

} // namespace trelomat
