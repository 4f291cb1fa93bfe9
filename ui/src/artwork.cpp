/*
 * Loads the program's pictures from the Qt resources. The banner is decoded from JPEG bytes, and a
 * glyph button gets one picture for each of its states.
 */
#include "ui/artwork.h"

#include "ui/glyph_button.h"
#include "ui/jpeg_image.h"

#include <QFile>

namespace trelomat {

namespace {

// A file that is not in the resources gives a null QImage, not an error.
QImage buttonImage(const QString& file) {
    return QImage(QStringLiteral(":/artwork/buttons/") + file);
}

} // namespace

QImage bannerImage() {
    QFile file(QStringLiteral(":/artwork/banner.jpg"));
    // A banner that cannot be opened gives an empty image, and the caller gets no error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeJpeg(file.readAll());
}

// The mouse-over state reuses the normal picture. Only the down picture, and for Dimmed the
// disabled one, come from their own files: the name "ok52" reads ok52.bmp and ok52_down.bmp.
void loadGlyphArtwork(TGlyphButton& button, const QString& name, DisabledImage disabled) {
    const QImage normal = buttonImage(name + QStringLiteral(".bmp"));
    button.setBild_Button(normal);
    button.setBild_MouseOver(normal);
    button.setBild_Down(buttonImage(name + QStringLiteral("_down.bmp")));
    switch (disabled) {
    // The button keeps no disabled picture of its own.
    case DisabledImage::None:
        break;
    case DisabledImage::SameAsNormal:
        button.setBild_Disabled(normal);
        break;
    case DisabledImage::Dimmed:
        button.setBild_Disabled(buttonImage(name + QStringLiteral("_disabled.bmp")));
        break;
    }
}

} // namespace trelomat
