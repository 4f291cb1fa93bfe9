#pragma once

#include "settings/update_state.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>

namespace trelomat {

// The version line of this build: "Wersja " and the version, as in "Wersja 1.3.2".
QString runningVersionLine();

// A date as the number of days since 30 December 1899.
double dayNumber(QDate date);

// Whether the check asks the server today: not when the last check that received text was
// today. Without a stored state (the group could not be read) it always asks.
bool checkDueToday(const std::optional<UpdateState>& state, QDate today);

// The announcement text from the received bytes: up to the first zero byte, from Windows-1250.
QString announcementText(QByteArrayView received);

// Whether the dialog is shown for an announcement whose first line (as the dialog wraps it) is
// `firstLine`: not for the skipped line, nor for this build's own version line. Versions are
// never ordered; an older version line is news too.
bool shouldShowNotice(const QString& firstLine, const QString& skipped);

} // namespace trelomat
