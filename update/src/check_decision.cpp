/*
 * Holds the update check's pure decisions: the running version line, day counting, the once-a-day
 * test, byte decoding and whether the notice is shown.
 */
#include "update/check_decision.h"

#include "trelomat/version.h"

#include <QLatin1StringView>
#include <QStringDecoder>

namespace trelomat {

QString runningVersionLine() {
    return QStringLiteral("Wersja ") + QLatin1StringView(kVersion);
}

// Day 0 is 30 December 1899, so 1 January 1900 gives 2.0.
double dayNumber(QDate date) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

bool checkDueToday(const std::optional<UpdateState>& state, QDate today) {
    return !state || state->aktualizacja != dayNumber(today);
}

QString announcementText(QByteArrayView received) {
    const auto zero = received.indexOf('\0');
    QStringDecoder cp1250("windows-1250");
    return cp1250(zero < 0 ? received : received.first(zero));
}

bool shouldShowNotice(const QString& firstLine, const QString& skipped) {
    return firstLine != skipped && firstLine != runningVersionLine();
}

} // namespace trelomat
