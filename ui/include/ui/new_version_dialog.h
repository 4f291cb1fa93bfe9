#pragma once

#include "update/update_check.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QKeyEvent;
class QMoveEvent;
class QPlainTextEdit;

namespace trelomat {

class TGlyphButton;

// The new-version dialog: the announcement the update check fetched, a box to silence that
// version, "OK" and "Pobierz". The program creates it hidden at start-up; its creation starts
// the update check.
class TForm3 final : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // The creation handler: starts the update check, which calls PokazNowaWersje on this
    // window's thread when the server sent text.
    void FormCreate(UpdateCheckConfig config = {});

    // Puts the announcement into the memo as plain text and, unless its first line is the
    // skipped version or this build's own, centres the dialog and shows it modally.
    void PokazNowaWersje(const NewVersionNotice& announcement);

    // The memo's first line as the memo shows it, cut where the words wrap at its right edge.
    QString firstLine() const;

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* niepowiadamiaj = nullptr;
    TGlyphButton* GlyphButton2 = nullptr;
    TGlyphButton* GlyphButton1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void GlyphButton1Click();
    void GlyphButton2Click();
    void centreOnScreen();

    // The outer size the last centring took while the frame was not known yet, or empty.
    QSize guessedOuter_;
};

} // namespace trelomat
