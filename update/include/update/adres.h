#pragma once

#include <QString>
#include <QUrl>

namespace trelomat {

// The update server's base address: TRELOMAT_UPDATE_URL when set, else the build's default,
// without a trailing "/".
QString bazaAktualizacji();

// The announcement the check fetches: base + "/soft/trelomat.txt".
QUrl adresOgloszenia();

// The installer the new-version dialog opens: base + "/soft/trelomat.exe".
QUrl adresInstalatora();

} // namespace trelomat
