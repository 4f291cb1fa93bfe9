/*
 * Holds the update check's pure decisions: version line, day number, the once-a-day test,
 * announcement decoding and whether the dialog appears.
 */
#include "update/decyzja.h"

#include <QStringDecoder>

namespace trelomat {

QString wersjaProgramu() {
    // TRELOMAT_VERSION must be a string literal, because it is joined to "Wersja " at compile
    // time.
    return QStringLiteral("Wersja " TRELOMAT_VERSION);
}

double numerDnia(QDate data) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(data));
}

bool sprawdzicDzis(const std::optional<StanAktualizacji>& stan, QDate dzis) {
    return !stan || stan->aktualizacja != numerDnia(dzis);
}

QString tekstOgloszenia(QByteArrayView odebrane) {
    // Bytes after the first zero byte are dropped; without one, every byte is decoded.
    const auto zero = odebrane.indexOf('\0');
    QStringDecoder cp1250("windows-1250");
    return cp1250(zero < 0 ? odebrane : odebrane.first(zero));
}

bool pokazacNowaWersje(const QString& pierwszaLinia, const QString& pomijana) {
    return pierwszaLinia != pomijana && pierwszaLinia != wersjaProgramu();
}

} // namespace trelomat
