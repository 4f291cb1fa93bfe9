#pragma once

#include "ui/glyph_button_state.h"

#include <QImage>
#include <QWidget>

namespace trelomat {

// A push button drawn entirely from images: one per state (normal, disabled, mouse over, down),
// an optional hit mask for the mouse-over state and optional colour-key transparency. It has no
// caption, focus or keyboard handling and paints no background, so the parent shows wherever
// the image leaves the control uncovered.
class TGlyphButton final : public QWidget {
    Q_OBJECT

public:
    explicit TGlyphButton(QWidget* parent = nullptr);

    TColor Transparenzfarbe() const { return transparenzfarbe_; }
    void setTransparenzfarbe(TColor colour);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    TColor Clippingfarbe() const { return clippingfarbe_; }
    void setClippingfarbe(TColor colour);

    // The setters copy the image; setting Bild_Button applies AutoSize again.
    const QImage& Bild_Button() const { return bildButton_; }
    void setBild_Button(const QImage& image);
    const QImage& Bild_Disabled() const { return bildDisabled_; }
    void setBild_Disabled(const QImage& image);
    const QImage& Bild_MouseOver() const { return bildMouseOver_; }
    void setBild_MouseOver(const QImage& image);
    const QImage& Bild_Down() const { return bildDown_; }
    void setBild_Down(const QImage& image);
    const QImage& Bild_Clipping() const { return bildClipping_; }
    void setBild_Clipping(const QImage& image);

    // The control's own Enabled, kept apart from QWidget's.
    bool buttonEnabled() const { return state_.enabled(); }
    void setButtonEnabled(bool enabled);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool Clipping() const { return clipping_; }
    void setClipping(bool clipping);

    Zustand zustand() const { return state_.zustand(); }
    // The image of the current state.
    const QImage& currentImage() const;

signals:
    // A left press and release inside the rectangle; emitted while zustand() is still Down.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TColor transparenzfarbe_ = 0x00FF00;
    bool transparent_ = false;
    TColor clippingfarbe_ = 0;
    QImage bildButton_;
    QImage bildDisabled_;
    QImage bildMouseOver_;
    QImage bildDown_;
    QImage bildClipping_;
    GlyphButtonState state_;
    bool autoSize_ = true;
    bool clipping_ = false;

    void setImage(QImage& target, const QImage& image);
    void applyAutoSize();
    void pointerAt(QPoint position);
    void press(QMouseEvent* event, bool doubleClick);
};

} // namespace trelomat
