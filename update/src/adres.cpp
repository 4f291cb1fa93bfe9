/*
 * Builds the update addresses from one base. The base is TRELOMAT_UPDATE_URL, or the build's
 * default when that variable is unset or empty.
 */
#include "update/adres.h"

#include <QByteArray>
#include <QtGlobal>

namespace trelomat {

QString bazaAktualizacji() {
    QString base = qEnvironmentVariable("TRELOMAT_UPDATE_URL");
    if (base.isEmpty())
        base = QStringLiteral(TRELOMAT_DEFAULT_UPDATE_URL);
    // Every trailing slash goes, so "base//" becomes "base" and the joined paths get exactly one
    // slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QUrl adresOgloszenia() {
    return QUrl(bazaAktualizacji() + QStringLiteral("/soft/trelomat.txt"));
}

QUrl adresInstalatora() {
    return QUrl(bazaAktualizacji() + QStringLiteral("/soft/trelomat.exe"));
}

} // namespace trelomat
