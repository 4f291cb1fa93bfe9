/*
 * Layout helpers shared by the dialogs. They give the frame and colours, white labels and glyph
 * buttons at fixed places, a white-captioned check box, and the click test.
 */
#include "dialogs/dialog_layout.h"

#include "ui/artwork.h"
#include "ui/colours.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"

#include <QApplication>
#include <QMouseEvent>

namespace trelomat {

void setUpDialog(QDialog& dialog, const char* title, QSize size) {
    dialog.setWindowTitle(QString::fromUtf8(title));
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A fixed size keeps the dialog from being resized.
    dialog.setFixedSize(size);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, toQColor(kWindowBackground));
    palette.setColor(QPalette::WindowText, Qt::white);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}

QLabel* dialogLabel(QWidget* dialog, const char* text, QPoint place, const QFont& font) {
    auto* label = new QLabel(QString::fromUtf8(text), dialog);
    label->setFont(font);
    label->move(place);
    label->adjustSize();
    return label;
}

// Buttons made here get no disabled picture. The caller must connect `clicked` itself.
TGlyphButton* dialogButton(QWidget* dialog, const char* name, const char* artwork, QPoint place) {
    auto* button = new TGlyphButton(dialog);
    button->setObjectName(QLatin1String(name));
    loadGlyphArtwork(*button, QLatin1String(artwork), DisabledImage::None);
    button->move(place);
    return button;
}

bool isClick(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A press dragged off the widget before release is not a click.
    return mouse->button() == Qt::LeftButton &&
           static_cast<QWidget*>(receiver)->rect().contains(mouse->position().toPoint());
}

void whiteCaption(QCheckBox& box) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    // The caption turns white, while the indicator's tick and fill take the application palette's
    // colours, not those the box inherits from the dialog.
    palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    box.setPalette(palette);
}

} // namespace trelomat
