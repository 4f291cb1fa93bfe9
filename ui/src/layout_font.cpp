#include "ui/layout_font.h"

#include <QFontDatabase>

namespace trelomat {

QFont layoutFont(const QString& family, int pixelSize, bool bold) {
    QString installed = family;
    if (!QFontDatabase::hasFamily(family) &&
        (family == QLatin1String("MS Sans Serif") || family == QLatin1String("Arial")))
        installed = QStringLiteral("Liberation Sans");
    QFont font(installed);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Glyphs snapped to whole pixels, close to the layouts' bitmap fonts and no wider.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace trelomat
