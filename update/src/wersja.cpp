#include "update/wersja.h"

#include "settings/errors.h"
#include "settings/stan_aktualizacji.h"
#include "update/adres.h"
#include "update/decyzja.h"
#include "update/pobieranie.h"

#include <QDate>

namespace trelomat {

Wersja::Wersja(PokazNowaWersje pokaz, KonfiguracjaWersji konfiguracja)
    : pokaz_(std::move(pokaz)), konfiguracja_(std::move(konfiguracja)) {
    if (konfiguracja_.ustawienia.empty())
        konfiguracja_.ustawienia = SettingsStore::defaultFile();
    if (konfiguracja_.adres.isEmpty())
        konfiguracja_.adres = adresOgloszenia();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void Wersja::run() {
    SettingsStore store(konfiguracja_.ustawienia);
    try {
        utworzStanAktualizacji(store);
    } catch (const SettingsError&) {
        // An unwritable store: check anyway, as if no check had been made yet.
    }
    std::optional<StanAktualizacji> stan;
    try {
        stan = wczytajStanAktualizacji(store);
    } catch (const SettingsError&) {
        return; // a damaged value ends the check until it is repaired
    }
    if (!sprawdzicDzis(stan, QDate::currentDate()))
        return;

    const QString tekst =
        tekstOgloszenia(pobierzOgloszenie(konfiguracja_.adres, konfiguracja_.limit));
    if (tekst.isEmpty())
        return;

    // This object lives on the window thread for as long as the worker runs, so the call lands
    // there. A call dropped because the application is ending leaves `shown` false.
    bool shown = false;
    const NowaWersja nowa{tekst, stan ? QString::fromStdString(stan->pomijaj) : QString()};
    QMetaObject::invokeMethod(
        this,
        [&] {
            pokaz_(nowa);
            shown = true;
        },
        Qt::BlockingQueuedConnection);
    if (!shown)
        return;
    try {
        zapiszDateAktualizacji(store, numerDnia(QDate::currentDate()));
    } catch (const SettingsError&) {
        // Silent: the next start checks again.
    }
}

} // namespace trelomat
