#pragma once

#include <QString>
#include <QUrl>

namespace trelomat {

// The maker's web site, which the banner opens.
QUrl webSiteUrl();

// A new e-mail message to `address`, with the subject that tells where it came from.
QUrl mailLink(const QString& address);

// Asks the desktop to open `address` in the user's browser or mail program. Throws
// std::runtime_error when nothing could open it.
void openLink(const QUrl& address);

} // namespace trelomat
