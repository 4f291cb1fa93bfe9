/*
 * Tracks a glyph button's visual state and decides when a press becomes a click. pointerOverButton
 * hit-tests a point against the rectangle and, when clipping is on, against the mask pixel.
 * mouseMove, mouseDown and mouseUp move the state through changeTo, which reports whether the
 * state changed. A left press arms a click, and only a release inside the rectangle fires it; a
 * disabled button ignores all three.
 */
#include "ui/glyph_button_state.h"

namespace trelomat {

bool pointerOverButton(int x, int y, int width, int height, bool clipping,
                       std::optional<TColor> maskPixel, TColor clippingColour) {
    const bool inside = x >= 0 && x < width && y >= 0 && y < height;
    if (!inside)
        return false;
    // With clipping on, only a mask pixel equal to clippingColour counts, and a missing pixel
    // (nullopt) never equals it.
    return !clipping || maskPixel == clippingColour;
}

void GlyphButtonState::setEnabled(bool enabled) {
    enabled_ = enabled;
    zustand_ = enabled ? Zustand::Normal : Zustand::Disabled;
    // A press made before disabling must not click after enabling again.
    clickArmed_ = false;
}

bool GlyphButtonState::mouseMove(bool overButton) {
    if (zustand_ == Zustand::Disabled)
        return false;
    return changeTo(overButton ? Zustand::MouseOver : Zustand::Normal);
}

bool GlyphButtonState::mouseDown(MouseButton button, bool doubleClick) {
    if (zustand_ == Zustand::Disabled || button != MouseButton::Left)
        return false;
    // The press of a double-click arms nothing, so its release never calls onClick.
    clickArmed_ = !doubleClick;
    return changeTo(Zustand::Down);
}

bool GlyphButtonState::mouseUp(MouseButton button, bool insideRectangle,
                               const std::function<void()>& onClick) {
    if (zustand_ == Zustand::Disabled || button != MouseButton::Left)
        return false;
    const bool clicks = clickArmed_ && insideRectangle;
    clickArmed_ = false;
    if (clicks)
        onClick();
    // A click handler that disabled the button has repainted it; the disabled state stays.
    if (zustand_ == Zustand::Disabled)
        return false;
    return changeTo(Zustand::Normal);
}

bool GlyphButtonState::changeTo(Zustand next) {
    const bool changed = zustand_ != next;
    zustand_ = next;
    return changed;
}

} // namespace trelomat
