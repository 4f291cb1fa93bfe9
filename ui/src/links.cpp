#include "ui/links.h"

#include <QDesktopServices>
#include <stdexcept>

namespace trelomat {

QUrl adresStrony() {
    return QUrl(QStringLiteral("http://www.trelomat.invalid/"));
}

QUrl linkPocztowy(const QString& adres) {
    return QUrl(QStringLiteral("mailto:") + adres +
                QStringLiteral("?subject=Wiadomosc_wyslana_z_programu_Trelomat_Napisow"));
}

void otworzLink(const QUrl& adres) {
    if (!QDesktopServices::openUrl(adres))
        throw std::runtime_error(
            "No application is associated with the specified file for this operation");
}

} // namespace trelomat
