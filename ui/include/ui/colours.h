#pragma once

#include "ui/glyph_button_state.h"

#include <QColor>
#include <QRgb>

namespace trelomat {

// The colours of the program's windows.
inline constexpr TColor kWindowBackground = 0x39341B; // window and menu-entry background
inline constexpr TColor kMenuHighlight = 0x39342A;    // the menu entry under the mouse
inline constexpr TColor kListBackground = 0x9CC3BD;   // lists, combo boxes, the file list

inline QColor toQColor(TColor colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

inline TColor toTColor(QRgb pixel) {
    return static_cast<TColor>(qRed(pixel)) | static_cast<TColor>(qGreen(pixel)) << 8 |
           static_cast<TColor>(qBlue(pixel)) << 16;
}

} // namespace trelomat
