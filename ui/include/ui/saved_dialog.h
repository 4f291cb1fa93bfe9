#pragma once

#include <QDialog>

class QLabel;

namespace trelomat {

class TGlyphButton;

// The confirmation that the settings were saved.
class TForm5 final : public QDialog {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);

    void GlyphButton1Click();
    // Releasing Enter closes the dialog; other keys do nothing.
    void FormKeyUp(const QKeyEvent& event);

    QLabel* Label1 = nullptr;
    TGlyphButton* GlyphButton1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace trelomat
