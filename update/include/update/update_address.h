#pragma once

#include <QString>
#include <QUrl>

namespace trelomat {

// The update server's base address: TRELOMAT_UPDATE_URL when set, else the build's default,
// without a trailing "/".
QString updateServerBase();

// The announcement the check fetches: base + "/soft/trelomat.txt".
QUrl announcementUrl();

// The installer the new-version dialog opens: base + "/soft/trelomat.exe".
QUrl installerUrl();

} // namespace trelomat
