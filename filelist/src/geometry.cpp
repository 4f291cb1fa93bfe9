#include "filelist/geometry.h"

namespace trelomat {

namespace {

constexpr int kRowHeight = 13;

int topOf(std::size_t n) {
    return 15 * static_cast<int>(n) - 10;
}

} // namespace

int checkBoxWidth(std::size_t total, int height) {
    // 64-bit arithmetic: a count of rows never overflows the test.
    return 15 * static_cast<long long>(total) + 11 < height ? 395 : 375;
}

Rect checkBoxArea(std::size_t n, std::size_t total, int height) {
    return {10, topOf(n), checkBoxWidth(total, height), kRowHeight};
}

Rect labelArea(std::size_t n, std::size_t total, int height) {
    return {checkBoxWidth(total, height) + 20, topOf(n), 30, kRowHeight};
}

} // namespace trelomat
