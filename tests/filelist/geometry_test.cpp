/*
 * Tests the pixel layout of list rows. Row n's checkbox and label start at 5 + 15·(n−1), so row 3
 * is at 35. The checkbox width drops from 395 to 375 when the rows do not fit the visible height,
 * and the label starts 20 pixels past it.
 */
#include "filelist/geometry.h"

#include <gtest/gtest.h>

using namespace trelomat;

TEST(Geometry, RowsStackFifteenPixelsApart) {
    for (const auto& [n, top] : std::vector<std::pair<size_t, int>>{{1, 5}, {2, 20}, {3, 35}}) {
        const Rect box = checkBoxArea(n, 3, 213);
        const Rect label = labelArea(n, 3, 213);
        EXPECT_EQ(box.top, top);
        EXPECT_EQ(label.top, top);
        EXPECT_EQ(box.left, 10);
        EXPECT_EQ(box.height, 13);
        EXPECT_EQ(label.height, 13);
        EXPECT_EQ(label.width, 30);
    }
}

TEST(Geometry, NarrowerRowsWhenTheScrollBarTakesRoom) {
    struct Case {
        size_t entries;
        int height;
        int width;
    };
    // Rows need 15 per entry plus 11. With 13 entries, 15·13 + 11 = 206 fits in 213. With 14
    // entries, 221 does not. The zero-entry case shows that an empty list keeps the full width.
    const std::vector<Case> cases = {
        {0, 213, 395},     {13, 213, 395}, // 206 < 213
        {14, 213, 375},                    // 221
        {13, 206, 375},                    // equal is not less
        {20000, 213, 375},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkBoxWidth(c.entries, c.height), c.width) << c.entries << " " << c.height;
        EXPECT_EQ(checkBoxArea(1, c.entries, c.height).width, c.width);
        EXPECT_EQ(labelArea(1, c.entries, c.height).left, c.width + 20);
    }
}
