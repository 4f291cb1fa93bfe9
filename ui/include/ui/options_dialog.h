#pragma once

#include <QDialog>

class QCheckBox;

namespace trelomat {

class TGlyphButton;

// "Opcje dodatkowe", opened by the hidden menu: whether the program checks for a new version at
// start, and whether the run writes subtitles in UTF-8. "OK" stores the choices; the close box
// leaves the stored ones as they are.
class TOptionsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsDialog(QWidget* parent = nullptr);

    // Shows the stored choice. A damaged stored value, which stops the check, shows as unticked
    // and is reported in the error box.
    void FormShow();
    // Stores the choice and closes; a store that cannot be written is reported and the dialog
    // stays open.
    void GlyphButton1Click();

    QCheckBox* sprawdzaj = nullptr;
    QCheckBox* utf8 = nullptr;
    TGlyphButton* GlyphButton1 = nullptr;
};

} // namespace trelomat
