#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

namespace trelomat {

class TGlyphButton;

// A small dialog of the program: a fixed client size, a frame with only the close box, the
// window background, white text.
void setUpDialog(QDialog& dialog, const char* title, QSize size);

// A white label at `place` in `font`, sized to its text.
QLabel* dialogLabel(QWidget* dialog, const char* text, QPoint place, const QFont& font);

// A glyph button named `name` at `place`, drawn with the artwork `artwork`; the caller connects
// its click.
TGlyphButton* dialogButton(QWidget* dialog, const char* name, const char* artwork, QPoint place);

// White caption text on the dialog's background; the box and its tick keep the system's
// colours.
void whiteCaption(QCheckBox& box);

// A left-button press and release over the same widget.
bool isClick(QObject* receiver, QEvent* event);

} // namespace trelomat
