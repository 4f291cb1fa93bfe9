#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace trelomat {

// A colour as the layouts store it: $00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

// The glyph button's display state; it selects the image that is drawn.
enum class Zustand : std::uint8_t { Normal = 0, Disabled = 1, MouseOver = 2, Down = 3 };

enum class MouseButton { Left, Right, Middle };

// Whether the pointer at (x, y) counts as over a button of the given size. With clipping on, the
// hit-mask pixel under the pointer (empty outside the mask) must equal the clipping colour exactly,
// so a system colour constant (high byte set) never matches.
bool pointerOverButton(int x, int y, int width, int height, bool clipping,
                       std::optional<TColor> maskPixel, TColor clippingColour);

// The glyph button's state logic, free of any window system: which state after which event, when
// a repaint is due and when a click fires. Every mouse method returns whether to repaint.
class GlyphButtonState final {
public:
    Zustand zustand() const { return zustand_; }
    bool enabled() const { return enabled_; }

    // Enabling shows the normal image, disabling the disabled one; both always repaint.
    void setEnabled(bool enabled);

    // Over the button: mouse over; elsewhere: normal. Also while a button is held.
    bool mouseMove(bool overButton);
    // A left press shows the down image and arms the click, except the second press of a
    // double click, which shows the down image but arms nothing.
    bool mouseDown(MouseButton button, bool doubleClick);
    // A left release inside the rectangle after an armed press calls `onClick` while the state is
    // still down; the state then returns to normal (mouse over comes back with the next move).
    bool mouseUp(MouseButton button, bool insideRectangle, const std::function<void()>& onClick);

private:
    Zustand zustand_ = Zustand::Normal;
    bool enabled_ = true;
    bool clickArmed_ = false;

    bool changeTo(Zustand next);
};

} // namespace trelomat
