// The window's options bound to their controls, and its settings loaded at start-up and saved
// from the hidden menu.

#include "settings/window_settings.h"

#include "settings/errors.h"
#include "settings/store.h"
#include "ui/application.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <system_error>
#include <utility>

namespace trelomat {

namespace {

// The window's current state, as the settings keep it.
WindowSettings currentSettings(const Tform1& form) {
    return {
        .options = form.options(),
        .wysokosc = form.height(),
        .szerokosc = form.width(),
        .top = form.y(),
        .left = form.x(),
        .sciezka = form.shownDirectory().string(),
    };
}

} // namespace

void Tform1::bindOptions() {
    const std::pair<QCheckBox*, bool*> flags[] = {
        {kolory, &options_.korekty.kolory},
        {kroj, &options_.korekty.kroj},
        {zamiana, &options_.korekty.zamiana},
        {slesz, &options_.korekty.slesz},
        {interpunkcja, &options_.korekty.interpunkcja},
        {format, &options_.format},
        {kopia, &options_.kopia},
    };
    for (const auto& [box, field] : flags)
        connect(box, &QCheckBox::toggled, this, [field](bool ticked) { *field = ticked; });
    for (const auto& [box, field] : {std::pair(typ, &options_.typ), std::pair(fps, &options_.fps)})
        connect(box, &QComboBox::currentIndexChanged, this, [field](int item) { *field = item; });
    // After the option itself, which the colours read.
    connect(format, &QCheckBox::toggled, this, guarded([this](bool) { formatClick(); }));
}

// Ticking a box the way a click would: its handler runs when the tick changes.
void Tform1::showOptions(const WindowOptions& options) {
    kolory->setChecked(options.korekty.kolory);
    kroj->setChecked(options.korekty.kroj);
    zamiana->setChecked(options.korekty.zamiana);
    slesz->setChecked(options.korekty.slesz);
    interpunkcja->setChecked(options.korekty.interpunkcja);
    format->setChecked(options.format);
    kopia->setChecked(options.kopia);
    options_.utf8 = options.utf8; // its box is in "Opcje dodatkowe"
    fps->setCurrentIndex(options.fps);
    typ->setCurrentIndex(options.typ);
}

void Tform1::ZapiszUstawienia() {
    SettingsStore store(SettingsStore::defaultFile());
    saveWindowSettings(store, currentSettings(*this));
}

void Tform1::loadSettings() {
    SettingsStore store(SettingsStore::defaultFile());
    // The first start stores what the window shows. Without a store there is nothing to load,
    // so a failure is reported and the start goes on with the window's defaults.
    if (!store.exists() && !runHandler([this] { ZapiszUstawienia(); }))
        return;
    WindowSettings settings = currentSettings(*this);
    const auto badValue = loadWindowSettings(store, settings);
    showOptions(settings.options);
    placeStored(settings.left, settings.top, settings.szerokosc, settings.wysokosc);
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
