/*
 * Builds the fixed-size About dialog: a title, the version, two name labels that open a mail link
 * when clicked, and an OK button that accepts.
 */
#include "ui/about_dialog.h"

#include "dialogs/dialog_layout.h"
#include "event_hook.h"
#include "trelomat/version.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"
#include "ui/links.h"

#include <QKeyEvent>

namespace trelomat {

namespace {

// The mail targets for the two clickable name labels.
const QString kProgramista = QStringLiteral("velbarn@trelomat.invalid");
const QString kGrafik = QStringLiteral("drumlek@trelomat.invalid");

} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setUpDialog(*this, "About :)", {221, 166});
    // This bold font is shared by the four labels of the credits block.
    const QFont sansSerif = layoutFont(QStringLiteral("MS Sans Serif"), 13, true);
    setFont(layoutFont(QStringLiteral("MS Sans Serif"), 16));

    Label1 = dialogLabel(this, "TRELOMAT NAPISÓW", {15, 8},
                         layoutFont(QStringLiteral("Arial"), 16, true));
    Label2 = dialogLabel(this, (std::string(" wersja ") + kVersion).c_str(), {12, 32},
                         layoutFont(QStringLiteral("MS Sans Serif"), 11, true));
    Label3 = dialogLabel(this, "Programowanie:", {15, 64}, sansSerif);
    Label4 = dialogLabel(this, "Grafika:", {15, 88}, sansSerif);
    Label5 = dialogLabel(this, "Velbarn", {136, 64}, sansSerif);
    Label6 = dialogLabel(this, "Drumlek", {136, 88}, sansSerif);
    // One filter serves both links. Any click not on Label5 is taken as Label6's, so the filter
    // must be installed only on those two. Returning false lets the labels handle the event as
    // usual.
    auto* linki = new EventHook(this, [this](QObject* receiver, QEvent* event) {
        if (isClick(receiver, event))
            receiver == Label5 ? Label5Click() : Label6Click();
        return false;
    });
    for (QLabel* link : {Label5, Label6}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(linki);
    }

    GlyphButton1 = dialogButton(this, "GlyphButton1", "ok52", {88, 128});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &TForm2::GlyphButton1Click);

    // The object names are set only after every control exists, through this table.
    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"},
        {Label4, "Label4"}, {Label5, "Label5"}, {Label6, "Label6"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

void TForm2::Label5Click() {
    openLink(mailLink(kProgramista));
}

void TForm2::Label6Click() {
    openLink(mailLink(kGrafik));
}

void TForm2::GlyphButton1Click() {
    accept();
}

// Calling QWidget's handler skips QDialog's, which is where Escape would reject and Enter would
// accept.
void TForm2::keyPressEvent(QKeyEvent* event) {
    // Only "OK" and the close box close the dialog; Escape and Enter do nothing.
    QWidget::keyPressEvent(event);
}

} // namespace trelomat
