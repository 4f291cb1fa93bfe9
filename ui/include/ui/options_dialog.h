#pragma once

#include <QDialog>

class QCheckBox;

namespace trelomat {

class TGlyphButton;

// "Opcje dodatkowe", opened by the hidden menu: whether the program checks for a new version at
// start. "OK" stores the choice; the close box leaves the stored one as it is.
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
    TGlyphButton* GlyphButton1 = nullptr;
};

} // namespace trelomat
