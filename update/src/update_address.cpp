/*
 * Builds the update addresses from one base. The base is TRELOMAT_UPDATE_URL, or the build's
 * default when that variable is unset or empty.
 */
#include "update/update_address.h"

#include <QByteArray>
#include <QtGlobal>

namespace trelomat {

QString updateServerBase() {
    QString base = qEnvironmentVariable("TRELOMAT_UPDATE_URL");
    if (base.isEmpty())
        base = QStringLiteral(TRELOMAT_DEFAULT_UPDATE_URL);
    // Every trailing slash goes, so "base//" becomes "base" and the joined paths get exactly one
    // slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QUrl announcementUrl() {
    return QUrl(updateServerBase() + QStringLiteral("/soft/trelomat.txt"));
}

QUrl installerUrl() {
    return QUrl(updateServerBase() + QStringLiteral("/soft/trelomat.exe"));
}

} // namespace trelomat
