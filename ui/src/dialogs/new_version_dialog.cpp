#include "ui/new_version_dialog.h"

#include "dialogs/dialog_layout.h"
#include "ui/application.h"
#include "ui/colours.h"
#include "ui/glyph_button.h"
#include "ui/layout_font.h"
#include "ui/modal_run.h"
#include "update/check_decision.h"
#include "update/skip_version.h"
#include "update/update_address.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace trelomat {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setUpDialog(*this, "Nowa wersja trelomata", {401, 424});
    setFont(layoutFont(QStringLiteral("MS Sans Serif"), 11));

    // A plain-text control: whatever the server sends is shown as the characters it is, never
    // as markup, pictures or links.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 385, 321);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFocusPolicy(Qt::NoFocus);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Base, toQColor(kListBackground));
    memo.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
    Memo1->setPalette(memo);

    niepowiadamiaj =
        new QCheckBox(QString::fromUtf8("Nie powiadamiaj mnie więcej o tej wersji."), this);
    niepowiadamiaj->setObjectName(QStringLiteral("niepowiadamiaj"));
    niepowiadamiaj->setGeometry(8, 344, 225, 17);
    niepowiadamiaj->setFocusPolicy(Qt::NoFocus);
    whiteCaption(*niepowiadamiaj);

    GlyphButton2 = dialogButton(this, "GlyphButton2", "ok71", {56, 376});
    connect(GlyphButton2, &TGlyphButton::clicked, this, &TForm3::GlyphButton2Click);

    GlyphButton1 = dialogButton(this, "GlyphButton1", "pobierz", {272, 376});
    connect(GlyphButton1, &TGlyphButton::clicked, this, &TForm3::GlyphButton1Click);
}

void TForm3::FormCreate(UpdateCheckConfig config) {
    // The worker deletes itself; a dialog gone before it calls back is left alone.
    (new Wersja(
         [form = QPointer<TForm3>(this)](const NewVersionNotice& announcement) {
             if (form)
                 form->PokazNowaWersje(announcement);
         },
         std::move(config)))
        ->start();
}

void TForm3::PokazNowaWersje(const NewVersionNotice& announcement) {
    Memo1->setPlainText(announcement.text);
    if (!shouldShowNotice(firstLine(), announcement.skipped))
        return;
    centreOnScreen();
    runModal(*this);
}

QString TForm3::firstLine() const {
    // A memo that has never been shown has not laid its text out at its own width yet, so the
    // first line is laid out here as the memo lays it out: its font, its wrapping, the room
    // between its frame and its margins.
    const QTextDocument& document = *Memo1->document();
    const QString text = document.firstBlock().text();
    QTextLayout layout(text, document.defaultFont());
    layout.setTextOption(document.defaultTextOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return text;
    }
    line.setLineWidth(Memo1->contentsRect().width() - 2 * document.documentMargin());
    layout.endLayout();
    return text.mid(line.textStart(), line.textLength());
}

void TForm3::GlyphButton1Click() {
    // Whether a browser could be started is not reported; downloading never stores a skip.
    QDesktopServices::openUrl(installerUrl());
    accept();
}

void TForm3::GlyphButton2Click() {
    // A store that cannot be written is reported and the dialog stays open.
    if (niepowiadamiaj->isChecked() && !runHandler([this] { skipVersion(firstLine()); }))
        return;
    accept();
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // Only the two buttons and the close box close the dialog; Escape does nothing.
    QWidget::keyPressEvent(event);
}

void TForm3::centreOnScreen() {
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    // Until it has been shown, the dialog's frame is not known and its frame geometry is just
    // its client area: it is taken to be as thick as the frame of a window that is shown, and
    // the dialog is centred again once its own frame is known (moveEvent).
    QSize outer = frameGeometry().size();
    guessedOuter_ = {};
    if (outer == size()) {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            const QSize frame = window->frameGeometry().size();
            if (window != this && window->isVisible() && frame != window->size()) {
                outer = size() + (frame - window->size());
                break;
            }
        }
        guessedOuter_ = outer;
    }
    move(screenArea.x() + (screenArea.width() - outer.width()) / 2,
         screenArea.y() + (screenArea.height() - outer.height()) / 2);
}

void TForm3::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // The window manager has framed the dialog: a centring that guessed the frame is made again
    // when the guess was wrong.
    const QSize outer = frameGeometry().size();
    if (guessedOuter_.isEmpty() || outer == size())
        return;
    const QSize guessed = guessedOuter_;
    guessedOuter_ = {};
    if (outer != guessed)
        centreOnScreen();
}

} // namespace trelomat
