#pragma once

#include <QDialog>

class QLabel;

namespace trelomat {

class TGlyphButton;

// "Przywróć kopię": asks whether an entry's file is to get its backup back. The main window
// creates it hidden and shows it modally from an entry's context menu; "Tak" accepts, "Nie"
// and the close box reject.
class TRestoreDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TRestoreDialog(QWidget* parent = nullptr);

    // Asks about the file `name`.
    void askFor(const QString& name);

    QLabel* Label1 = nullptr;
    TGlyphButton* GlyphButton1 = nullptr; // "Tak"
    TGlyphButton* GlyphButton2 = nullptr; // "Nie"
};

} // namespace trelomat
