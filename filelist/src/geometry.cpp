#include "filelist/geometry.h"

namespace trelomat {

namespace {

constexpr int kRowHeight = 13;

int topOf(std::size_t n) {
    return 15 * static_cast<int>(n) - 10;
}

} // namespace

int checkBoxWidth(std::size_t wszystkie, int wysokosc) {
    // 64-bit arithmetic: a count of rows never overflows the test.
    return 15 * static_cast<long long>(wszystkie) + 11 < wysokosc ? 395 : 375;
}

Rect checkBoxArea(std::size_t n, std::size_t wszystkie, int wysokosc) {
    return {10, topOf(n), checkBoxWidth(wszystkie, wysokosc), kRowHeight};
}

Rect labelArea(std::size_t n, std::size_t wszystkie, int wysokosc) {
    return {checkBoxWidth(wszystkie, wysokosc) + 20, topOf(n), 30, kRowHeight};
}

} // namespace trelomat
