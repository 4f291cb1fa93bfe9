#pragma once

#include <QImage>
#include <QString>

namespace trelomat {

class TGlyphButton;

// The banner of the main window, decoded from the JPEG built into the program.
QImage bannerImage();

// What a glyph button shows while disabled.
enum class DisabledImage { None, SameAsNormal, Dimmed };

// Sets a glyph button's images from the artwork built into the program: "NAME.bmp" is the normal
// and the mouse-over image, "NAME_down.bmp" the pressed one, "NAME_disabled.bmp" the dimmed one.
void loadGlyphArtwork(TGlyphButton& button, const QString& name, DisabledImage disabled);

} // namespace trelomat
