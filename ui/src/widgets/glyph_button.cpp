/*
 * Draws an image button that shows one image each for its normal, disabled, mouse-over and down
 * states, chosen from state_. Qt mouse events are mapped to MouseButton and passed to state_, and
 * the widget is repainted only when that call returns true; a release can emit clicked. A key
 * colour can be made transparent when painting, and with clipping on, a mask image and its colour
 * decide whether the pointer is over the button.
 */
#include "ui/glyph_button.h"

#include "ui/application.h"
#include "ui/colours.h"

#include <QMouseEvent>
#include <QPainter>
#include <optional>

namespace trelomat {

namespace {

// Any other button has no mapping, so press and release ignore it.
std::optional<MouseButton> toMouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// The image with every pixel of exactly the key colour made fully transparent.
QImage withoutKeyColour(const QImage& image, TColor key) {
    // ARGB32 so a matched pixel can be set to 0, fully transparent; stored images are RGB32 and
    // opaque, so they match the key's opaque rgb().
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyPixel = toQColor(key).rgb();
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (line[x] == keyPixel)
                line[x] = 0;
        }
    }
    return keyed;
}

} // namespace

TGlyphButton::TGlyphButton(QWidget* parent) : QWidget(parent) {
    // 150 by 25 until autosize takes the normal image's size.
    resize(150, 25);
    // Moves without a held button must arrive too, to show the mouse-over image.
    setMouseTracking(true);
    // The button never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void TGlyphButton::setTransparenzfarbe(TColor colour) {
    transparenzfarbe_ = colour;
    update();
}

void TGlyphButton::setTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void TGlyphButton::setClippingfarbe(TColor colour) {
    clippingfarbe_ = colour;
    update();
}

void TGlyphButton::setBild_Button(const QImage& image) {
    setImage(bildButton_, image);
    // Only the normal image drives the size; the other images take no part.
    applyAutoSize();
}

void TGlyphButton::setBild_Disabled(const QImage& image) {
    setImage(bildDisabled_, image);
}

void TGlyphButton::setBild_MouseOver(const QImage& image) {
    setImage(bildMouseOver_, image);
}

void TGlyphButton::setBild_Down(const QImage& image) {
    setImage(bildDown_, image);
}

void TGlyphButton::setBild_Clipping(const QImage& image) {
    setImage(bildClipping_, image);
}

void TGlyphButton::setButtonEnabled(bool enabled) {
    state_.setEnabled(enabled);
    update();
}

void TGlyphButton::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    applyAutoSize();
    update();
}

void TGlyphButton::setClipping(bool clipping) {
    clipping_ = clipping;
    update();
}

const QImage& TGlyphButton::currentImage() const {
    // Normal falls out of the switch to the normal image.
    switch (state_.zustand()) {
    case Zustand::Disabled:
        return bildDisabled_;
    case Zustand::MouseOver:
        return bildMouseOver_;
    case Zustand::Down:
        return bildDown_;
    case Zustand::Normal:
        break;
    }
    return bildButton_;
}

void TGlyphButton::paintEvent(QPaintEvent*) {
    const QImage& image = currentImage();
    // A state with no image paints nothing.
    if (image.isNull())
        return;
    QPainter painter(this);
    // The key colour is taken out again on every paint, never kept.
    painter.drawImage(0, 0, transparent_ ? withoutKeyColour(image, transparenzfarbe_) : image);
}

void TGlyphButton::mousePressEvent(QMouseEvent* event) {
    press(event, false);
}

void TGlyphButton::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event, true);
}

void TGlyphButton::mouseMoveEvent(QMouseEvent* event) {
    pointerAt(event->position().toPoint());
}

void TGlyphButton::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = toMouseButton(event->button());
    if (!button)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // clicked is emitted through the callback handed to mouseUp, which state_ runs or not
    // depending on the press and on whether the release is inside.
    if (state_.mouseUp(*button, inside, guarded([this] { emit clicked(); })))
        update();
}

// The pointer left the control: what its first move outside would have told it.
void TGlyphButton::leaveEvent(QEvent*) {
    if (state_.mouseMove(false))
        update();
}

void TGlyphButton::setImage(QImage& target, const QImage& image) {
    // A null image stays null; any other is stored as opaque RGB32.
    target = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    update();
}

void TGlyphButton::applyAutoSize() {
    if (autoSize_)
        resize(bildButton_.size());
}

void TGlyphButton::pointerAt(QPoint position) {
    std::optional<TColor> maskPixel;
    // A mask pixel exists only where the position lies inside the clipping image; elsewhere no
    // pixel is passed.
    if (bildClipping_.valid(position))
        maskPixel = toTColor(bildClipping_.pixel(position));
    const bool over = pointerOverButton(position.x(), position.y(), width(), height(), clipping_,
                                        maskPixel, clippingfarbe_);
    if (state_.mouseMove(over))
        update();
}

void TGlyphButton::press(QMouseEvent* event, bool doubleClick) {
    const auto button = toMouseButton(event->button());
    // A double click goes the same way as a press, with the flag telling state_ which it was.
    if (button && state_.mouseDown(*button, doubleClick))
        update();
}

} // namespace trelomat
