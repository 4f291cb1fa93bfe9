#pragma once

#include <QFont>
#include <QString>

namespace trelomat {

// A font of the window layouts at its pixel size: the layout's own family where it is installed,
// else a free family with the same metrics ("MS Sans Serif" and "Arial" become "Liberation Sans").
QFont layoutFont(const QString& family, int pixelSize, bool bold = false);

} // namespace trelomat
