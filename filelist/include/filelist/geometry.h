#pragma once

#include <cstddef>

namespace trelomat {

// A control's place inside the list box, in pixels.
struct Rect {
    int left;
    int top;
    int width;
    int height;
};

// The check box of the entry at position `n` (from 1) of `total` entries in a list box
// `height` pixels high: {10, 15n - 10, 395 or 375, 13}.
Rect checkBoxArea(std::size_t n, std::size_t total, int height);

// Its format label, 10 pixels right of the check box; 30 wide until it sizes to its caption.
Rect labelArea(std::size_t n, std::size_t total, int height);

// The okienkoPlikow rule: check boxes are 395 wide while the rows fit without a scroll bar
// (15 * total + 11 < height), else 375.
int checkBoxWidth(std::size_t total, int height);

} // namespace trelomat
