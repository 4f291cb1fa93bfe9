// Loading the window's settings at start-up and saving them from the hidden menu.

#include "settings/window_settings.h"

#include "settings/errors.h"
#include "settings/store.h"
#include "ui/application.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <system_error>

namespace trelomat {

namespace {

// The window's current state, as the settings keep it.
WindowSettings currentSettings(const Tform1& form) {
    const Tform1::Options options = form.readOptions();
    return {
        .kolory = options.korekty.kolory,
        .kroj = options.korekty.kroj,
        .zamiana = options.korekty.zamiana,
        .slesz = options.korekty.slesz,
        .interpunkcja = options.korekty.interpunkcja,
        .format = options.format,
        .kopia = options.kopia,
        .fps = options.fps,
        .typ = options.typ,
        .wysokosc = form.height(),
        .szerokosc = form.width(),
        .top = form.y(),
        .left = form.x(),
        .sciezka = form.shownDirectory().string(),
    };
}

// Ticking a box the way a click would: its handler runs when the tick changes.
void applySettings(Tform1& form, const WindowSettings& settings) {
    form.kolory->setChecked(settings.kolory);
    form.kroj->setChecked(settings.kroj);
    form.zamiana->setChecked(settings.zamiana);
    form.slesz->setChecked(settings.slesz);
    form.interpunkcja->setChecked(settings.interpunkcja);
    form.format->setChecked(settings.format);
    form.kopia->setChecked(settings.kopia);
    // An index outside the list leaves the combo without a selection.
    form.fps->setCurrentIndex(settings.fps);
    form.typ->setCurrentIndex(settings.typ);
    form.placeStored(settings.left, settings.top, settings.szerokosc, settings.wysokosc);
}

} // namespace

void Tform1::ZapiszUstawienia() {
    SettingsStore store(SettingsStore::defaultFile());
    zapiszUstawienia(store, currentSettings(*this));
}

void Tform1::loadSettings() {
    SettingsStore store(SettingsStore::defaultFile());
    // The first start stores what the window shows. Without a store there is nothing to load,
    // so a failure is reported and the start goes on with the window's defaults.
    if (!store.exists() && !runHandler([this] { ZapiszUstawienia(); }))
        return;
    WindowSettings settings = currentSettings(*this);
    const auto badValue = loadWindowSettings(store, settings);
    applySettings(*this, settings);
    // A bad value is shown and keeps the layout's value; the start goes on.
    if (badValue)
        showErrorBox(*badValue);
    // A directory that is gone, or none at all, leaves the home directory shown.
    std::error_code error;
    if (!settings.sciezka.empty())
        std::filesystem::current_path(settings.sciezka, error);
    showDirectory(std::filesystem::current_path(error));
}

} // namespace trelomat
