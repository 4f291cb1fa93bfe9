#include "ui/saved_dialog.h"

#include "dialogs/dialog_layout.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"

#include <QKeyEvent>

namespace trelomat {

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setUpDialog(*this, "Ustawienia zapisano", {201, 98});

    Label1 = dialogLabel(this, "Ustawienia zapisane", {0, 16},
                         layoutFont(QStringLiteral("MS Sans Serif"), 13));
    Label1->setGeometry(0, 16, 201, 16);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setObjectName(QStringLiteral("Label1"));

    GlyphButton1 = dialogButton(this, "GlyphButton1", "ok71", {64, 56});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &TForm5::GlyphButton1Click);
}

void TForm5::GlyphButton1Click() {
    accept();
}

void TForm5::FormKeyUp(const QKeyEvent& event) {
    // Enter on the main keys or on the keypad.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        accept();
}

void TForm5::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the dialog, and Enter closes it only when released.
    QWidget::keyPressEvent(event);
}

void TForm5::keyReleaseEvent(QKeyEvent* event) {
    FormKeyUp(*event);
    QDialog::keyReleaseEvent(event);
}

} // namespace trelomat
