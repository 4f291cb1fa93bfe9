#pragma once

#include <QDialog>

class QLabel;

namespace trelomat {

class TGlyphButton;

// The About dialog: the product, its version and its two authors, whose names open a new
// e-mail message to them.
class TForm2 final : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    void Label5Click(); // mail to the programmer
    void Label6Click(); // mail to the graphic artist
    void GlyphButton1Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    TGlyphButton* GlyphButton1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace trelomat
