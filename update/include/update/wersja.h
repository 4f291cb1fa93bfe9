#pragma once

#include <QString>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>

namespace trelomat {

// What the check hands to the window thread when the server sent text.
struct NowaWersja {
    QString tekst;    // the announcement, all of it
    QString pomijana; // the version line the user chose to skip; empty when none
};

// The window side of the check: fills the dialog's memo with `tekst`, takes its first visual
// line L and shows the dialog modally when pokazacNowaWersje(L, pomijana) says so. It runs on
// the thread that started the worker while the worker waits for it to return.
using PokazNowaWersje = std::function<void(const NowaWersja&)>;

struct KonfiguracjaWersji {
    std::filesystem::path ustawienia; // the settings file; SettingsStore::defaultFile() when empty
    QUrl adres;                       // the announcement; adresOgloszenia() when empty
    std::chrono::milliseconds limit = std::chrono::seconds(10); // for the whole exchange
};

// The update check of one start, on a thread of its own: at most once a day it fetches the
// announcement and hands it to the window thread. Every failure is silent. Create it with new
// on the window thread and start() it; it deletes itself when it has finished, and nothing
// waits for it: a process ending through zakonczProces() leaves it wherever it is.
class Wersja final : public QThread {
    Q_OBJECT

public:
    explicit Wersja(PokazNowaWersje pokaz, KonfiguracjaWersji konfiguracja = {});

protected:
    void run() override;

private:
    PokazNowaWersje pokaz_;
    KonfiguracjaWersji konfiguracja_;
};

} // namespace trelomat
