/*
 * Shows a TGlyphButton on a red host window and checks it through grabbed pixels and real
 * window-system mouse events. The tests cover its size rules, which image it draws in each state,
 * key-colour transparency, mask-based hovering, disabling, and when it emits clicked. The fixture
 * places the button at kButtonAt, so every point a test names is relative to the button and
 * shifted by that offset before reaching the window.
 */
#include "ui/colours.h"
#include "ui/glyph_button.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace trelomat;

namespace {

// Distinct solid colours, so one grabbed pixel tells which image, or the host, is showing.
const QColor kHost(200, 0, 0);
const QColor kNormal(0, 0, 200);
const QColor kOver(0, 120, 120);
const QColor kDown(90, 90, 90);
const QColor kDisabled(160, 160, 160);
// The button's top-left corner inside the host; all test points are relative to it.
constexpr QPoint kButtonAt(20, 30);

// A solid image of one colour in a 32-bit RGB format.
QImage filled(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A shown window with a red background and one glyph button on it.
class GlyphButtonWidget : public testing::Test {
protected:
    // The button is a child of host, so it is deleted along with host.
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(200, 100);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, kHost);
        host->setPalette(palette);
        // Auto fill paints the palette's Window colour, so any pixel the button leaves unpainted
        // shows kHost.
        host->setAutoFillBackground(true);
        button = new TGlyphButton(host.get());
        button->move(kButtonAt);
        host->show();
        // Grabs and mouse events need the window on screen, so setup waits until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // Every test starts with the pointer away from the button; a move to the point where
        // the pointer already is would not be delivered.
        QTest::mouseMove(window(), {190, 90});
    }

    // All four state images are 40 by 20, so only their colour tells them apart.
    void giveImages() {
        button->setBild_Button(filled({40, 20}, kNormal));
        button->setBild_MouseOver(filled({40, 20}, kOver));
        button->setBild_Down(filled({40, 20}, kDown));
        button->setBild_Disabled(filled({40, 20}, kDisabled));
    }

    // The colour shown at a point of the button, as the window draws it.
    QColor shownAt(QPoint point) const {
        // Grabs the whole host, so the button is seen drawn over its background.
        return host->grab().toImage().pixelColor(kButtonAt + point);
    }

    QWindow* window() const { return host->windowHandle(); }
    void move(QPoint point) const { QTest::mouseMove(window(), kButtonAt + point); }
    void press(QPoint point) const {
        QTest::mousePress(window(), Qt::LeftButton, {}, kButtonAt + point);
    }
    void release(QPoint point) const {
        QTest::mouseRelease(window(), Qt::LeftButton, {}, kButtonAt + point);
    }

    std::unique_ptr<QWidget> host;
    TGlyphButton* button = nullptr;
};

} // namespace

// A new control has no image, yet it takes its place and answers the mouse over all of it.
TEST_F(GlyphButtonWidget, NewControlIs150By25AndDrawsNothing) {
    // Without an image the button still spans 150 by 25: (149, 24) is inside and (150, 10) is
    // outside.
    EXPECT_EQ(button->size(), QSize(150, 25));
    EXPECT_EQ(shownAt({10, 10}), kHost);
    EXPECT_EQ(shownAt({149, 24}), kHost);
    QSignalSpy clicks(button, &TGlyphButton::clicked);
    move({149, 24});
    EXPECT_EQ(button->zustand(), Zustand::MouseOver);
    press({149, 24});
    release({149, 24});
    EXPECT_EQ(clicks.count(), 1);
    move({150, 10});
    EXPECT_EQ(button->zustand(), Zustand::Normal);
    EXPECT_EQ(shownAt({10, 10}), kHost);
}

TEST_F(GlyphButtonWidget, OnlyTheNormalImageSizesTheControl) {
    // A new control sizes itself to its image.
    button->setBild_Button(filled({40, 20}, kNormal));
    EXPECT_EQ(button->size(), QSize(40, 20));
    // Images other than the normal one do not resize the control, even when larger.
    button->setBild_Down(filled({60, 30}, kDown));
    button->setBild_Disabled(filled({60, 30}, kDisabled));
    button->setBild_MouseOver(filled({60, 30}, kOver));
    button->setBild_Clipping(filled({60, 30}, Qt::black));
    EXPECT_EQ(button->size(), QSize(40, 20));

    // With autosize off, a new normal image leaves the size alone; turning autosize back on sizes
    // the control to the current normal image, 10 by 10.
    button->setAutoSize(false);
    button->setBild_Button(filled({10, 10}, kNormal));
    EXPECT_EQ(button->size(), QSize(40, 20));
    button->setAutoSize(true);
    EXPECT_EQ(button->size(), QSize(10, 10));

    // A control with no image and autosize on shrinks to nothing.
    TGlyphButton empty(host.get());
    empty.setAutoSize(true);
    EXPECT_EQ(empty.size(), QSize(0, 0));
}

TEST_F(GlyphButtonWidget, DrawsTheImageAtItsOwnSizeAndLeavesTheRestUnpainted) {
    // The control is larger than its 40 by 20 image, which is drawn at the top-left; points past
    // 39 across or 19 down show the host.
    button->setAutoSize(false);
    button->resize(60, 25);
    button->setBild_Button(filled({40, 20}, kNormal));
    EXPECT_EQ(shownAt({0, 0}), kNormal);
    EXPECT_EQ(shownAt({39, 19}), kNormal);
    EXPECT_EQ(shownAt({45, 10}), kHost);
    EXPECT_EQ(shownAt({10, 22}), kHost);
}

TEST_F(GlyphButtonWidget, TransparentLeavesOutTheKeyColourOnly) {
    QImage image = filled({40, 20}, kNormal);
    // A column of pure green at x 5 serves as the key colour.
    for (int y = 0; y < 20; ++y)
        image.setPixelColor(5, y, QColor(0, 255, 0));
    button->setBild_Button(image);
    // A new control draws every pixel; once transparent, it leaves out pure green.
    EXPECT_EQ(shownAt({5, 10}), QColor(0, 255, 0));

    // Transparent mode leaves out pure green, so the host shows at x 5 while x 6 keeps kNormal.
    button->setTransparent(true);
    EXPECT_EQ(shownAt({5, 10}), kHost);
    EXPECT_EQ(shownAt({6, 10}), kNormal);

    // Making kNormal the key colour swaps them: green is drawn again and the kNormal pixels show
    // the host.
    button->setTransparenzfarbe(toTColor(kNormal.rgb()));
    EXPECT_EQ(shownAt({5, 10}), QColor(0, 255, 0));
    EXPECT_EQ(shownAt({6, 10}), kHost);
}

// What the mouse does to a button with all four images, through the window system's events.
TEST_F(GlyphButtonWidget, MouseSequences) {
    // Each step acts at a point relative to the button and may check the state, and the colour at
    // (10, 10), afterwards.
    enum class Act { Move, Press, Release, DoubleClick, RightClick, MiddleClick };
    struct Step {
        Act act;
        QPoint at;
        std::optional<Zustand> state = std::nullopt;
        std::optional<QColor> shown = std::nullopt; // at (10, 10)
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
        std::vector<Zustand> clicks; // the state the button was in at each click
    };
    using enum Zustand;
    // In the first sequence, one click is recorded while the button is still Down. It then stays
    // Normal until the next move brings mouse over back.
    const std::vector<Sequence> sequences = {
        {"hover, press and click",
         {{Act::Move, {10, 10}, MouseOver, kOver},
          {Act::Press, {10, 10}, Down, kDown},
          // Mouse over returns only with the next move.
          {Act::Release, {10, 10}, Normal},
          {Act::Move, {11, 10}, MouseOver},
          // Leaving the button returns it to normal.
          {Act::Move, {100, 10}, Normal, kNormal}},
         {Down}},
        {"press, move out and release outside",
         {{Act::Move, {10, 10}},
          {Act::Press, {10, 10}},
          {Act::Move, {100, 10}, Normal},
          {Act::Release, {100, 10}, Normal}},
         {}},
        {"moving inside while pressed shows mouse over and still clicks",
         {{Act::Move, {10, 10}},
          {Act::Press, {10, 10}},
          {Act::Move, {12, 11}, MouseOver},
          {Act::Release, {12, 11}}},
         {MouseOver}},
        {"a double click fires one click",
         {{Act::Move, {10, 10}}, {Act::DoubleClick, {10, 10}}},
         {Down}},
        {"other buttons change nothing",
         {{Act::Move, {10, 10}},
          {Act::RightClick, {10, 10}},
          {Act::MiddleClick, {10, 10}, MouseOver}},
         {}},
    };
    giveImages();
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        std::vector<Zustand> clicks;
        // Connected for each sequence and disconnected at its end, so only that sequence's clicks
        // land in its vector.
        const auto connection = QObject::connect(button, &TGlyphButton::clicked,
                                                 [&] { clicks.push_back(button->zustand()); });
        for (const Step& step : sequence.steps) {
            const QPoint at = kButtonAt + step.at;
            switch (step.act) {
            case Act::Move:
                move(step.at);
                break;
            case Act::Press:
                press(step.at);
                break;
            case Act::Release:
                release(step.at);
                break;
            case Act::DoubleClick:
                QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
                break;
            case Act::RightClick:
                QTest::mouseClick(window(), Qt::RightButton, {}, at);
                break;
            case Act::MiddleClick:
                QTest::mouseClick(window(), Qt::MiddleButton, {}, at);
                break;
            }
            // Fields a step leaves unset are not checked.
            if (step.state) {
                EXPECT_EQ(button->zustand(), *step.state) << step.at.x() << "," << step.at.y();
            }
            if (step.shown) {
                EXPECT_EQ(shownAt({10, 10}), *step.shown) << step.at.x() << "," << step.at.y();
            }
        }
        EXPECT_EQ(clicks, sequence.clicks);
        QObject::disconnect(connection);
        // The next sequence starts with the pointer away, as each test does.
        QTest::mouseMove(window(), {190, 90});
    }
}

TEST_F(GlyphButtonWidget, EmptyMaskNeverHoversButStillPressesAndClicks) {
    giveImages();
    // Clipping with no mask image leaves no pixel to match, so hovering fails. Pressing and
    // clicking do not consult the mask.
    button->setClipping(true);
    QSignalSpy clicks(button, &TGlyphButton::clicked);
    move({10, 10});
    EXPECT_EQ(button->zustand(), Zustand::Normal);
    press({10, 10});
    EXPECT_EQ(shownAt({10, 10}), kDown);
    release({10, 10});
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GlyphButtonWidget, MaskPixelsInTheClippingColourMarkTheHoverArea) {
    giveImages();
    // The left 20 by 20 of the mask is black, the rest white.
    QImage mask = filled({40, 20}, Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            mask.setPixelColor(x, y, Qt::black);
    button->setBild_Clipping(mask);
    // A new control ignores its mask until clipping is switched on.
    move({25, 5});
    EXPECT_EQ(button->zustand(), Zustand::MouseOver);
    button->setClipping(true);

    // Its clipping colour is black.
    move({5, 5});
    // (5, 5) and (19, 19) are black and hover; (25, 5) is white and does not.
    EXPECT_EQ(button->zustand(), Zustand::MouseOver);
    move({25, 5});
    EXPECT_EQ(button->zustand(), Zustand::Normal);
    move({19, 19});
    EXPECT_EQ(button->zustand(), Zustand::MouseOver);

    // With white as the clipping colour the areas swap: (19, 18) no longer hovers, and (30, 10)
    // does.
    button->setClippingfarbe(0xFFFFFF);
    move({19, 18});
    EXPECT_EQ(button->zustand(), Zustand::Normal);
    move({30, 10});
    EXPECT_EQ(button->zustand(), Zustand::MouseOver);
}

TEST_F(GlyphButtonWidget, DisabledShowsItsImageAndIgnoresTheMouse) {
    giveImages();
    QSignalSpy clicks(button, &TGlyphButton::clicked);
    // Disabling switches to the disabled image at once. Moves, presses and releases then leave the
    // state Disabled and emit no click.
    button->setButtonEnabled(false);
    EXPECT_EQ(shownAt({10, 10}), kDisabled);
    move({10, 10});
    press({10, 10});
    EXPECT_EQ(button->zustand(), Zustand::Disabled);
    release({10, 10});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(shownAt({10, 10}), kDisabled);

    // Enabled again under a resting pointer: normal until the pointer moves.
    button->setButtonEnabled(true);
    // The normal image returns at once, but mouse over needs a move, here to (11, 10).
    EXPECT_EQ(shownAt({10, 10}), kNormal);
    move({11, 10});
    EXPECT_EQ(shownAt({10, 10}), kOver);
}

TEST_F(GlyphButtonWidget, DisabledWithoutAnImageDrawsNothing) {
    // Only a normal image is given, so the disabled state has nothing to draw and the host shows.
    button->setBild_Button(filled({40, 20}, kNormal));
    button->setButtonEnabled(false);
    EXPECT_EQ(shownAt({10, 10}), kHost);
}

TEST_F(GlyphButtonWidget, ImagesAreCopies) {
    QImage image = filled({40, 20}, kNormal);
    button->setBild_Button(image);
    // Refilling the caller's image after setBild_Button leaves what the button shows unchanged.
    image.fill(kDown);
    EXPECT_EQ(shownAt({10, 10}), kNormal);
}
