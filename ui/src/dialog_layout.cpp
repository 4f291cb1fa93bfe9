/*
 * Helpers that give the small dialogs one look and let them tell a click. They set the frame and
 * colours, place labels, and test for a left-button release inside a widget.
 */
#include "dialog_layout.h"

#include "ui/colours.h"
#include "ui/layout_font.h"

#include <QMouseEvent>

namespace trelomat {

void setUpDialog(QDialog& dialog, const char* tytul, QSize rozmiar) {
    dialog.setWindowTitle(QString::fromUtf8(tytul));
    // CustomizeWindowHint with only these hints drops the minimise and maximise buttons, leaving
    // the title, the system menu and the close box.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(rozmiar);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, toQColor(kWindowBackground));
    palette.setColor(QPalette::WindowText, Qt::white);
    dialog.setPalette(palette);
    // Without autoFillBackground the Window colour set above would not be painted behind the
    // children.
    dialog.setAutoFillBackground(true);
}

QLabel* dialogLabel(QWidget* dialog, const char* tekst, QPoint miejsce, const QFont& font) {
    auto* napis = new QLabel(QString::fromUtf8(tekst), dialog);
    napis->setFont(font);
    napis->move(miejsce);
    // The size is taken after the font is set, so the label fits its text in that font.
    napis->adjustSize();
    return napis;
}

bool isClick(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The receiver is taken to be a widget. A press dragged outside it before release does not
    // count as a click.
    return mouse->button() == Qt::LeftButton &&
           static_cast<QWidget*>(receiver)->rect().contains(mouse->position().toPoint());
}

} // namespace trelomat
