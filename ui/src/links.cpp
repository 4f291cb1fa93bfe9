/*
 * Builds the web site link and a mailto link with a fixed subject. It opens a link with the
 * desktop's default handler and throws runtime_error when no handler takes it.
 */
#include "ui/links.h"

#include <QDesktopServices>
#include <stdexcept>

namespace trelomat {

QUrl webSiteUrl() {
    return QUrl(QStringLiteral("http://www.trelomat.invalid/"));
}

QUrl mailLink(const QString& address) {
    return QUrl(QStringLiteral("mailto:") + address +
                QStringLiteral("?subject=Wiadomosc_wyslana_z_programu_Trelomat_Napisow"));
}

void openLink(const QUrl& address) {
    if (!QDesktopServices::openUrl(address))
        throw std::runtime_error(
            "No application is associated with the specified file for this operation");
}

} // namespace trelomat
