/*
 * Exercises GlyphButtonState with no widget. stateIn reaches each Zustand through public calls
 * only, and apply turns a table Event into calls and returns the repaint flag. The tests check
 * transitions, repaint requests, when the click callback runs, and pointerOverButton's hit test.
 * Clicks are counted through the callback passed to mouseUp.
 */
#include "ui/glyph_button_state.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace trelomat;

namespace {

// Right and Middle each stand for a press and release of that mouse button.
enum class Event { Enable, Disable, MoveOver, MoveOff, PressLeft, ReleaseLeft, Right, Middle };

// One table row: the starting state, the event, the state expected afterwards, and whether a
// repaint was asked for.
struct Row {
    Zustand from;
    Event event;
    Zustand to;
    bool repaint;
};

// Puts a fresh state into `from` through the public events.
GlyphButtonState stateIn(Zustand from) {
    GlyphButtonState state;
    switch (from) {
    // A new state is already Normal.
    case Zustand::Normal:
        break;
    case Zustand::Disabled:
        state.setEnabled(false);
        break;
    case Zustand::MouseOver:
        state.mouseMove(true);
        break;
    case Zustand::Down:
        // The second argument is false here; DoubleClickFiresOneClick passes true for the second
        // press of a double click.
        state.mouseDown(MouseButton::Left, false);
        break;
    }
    return state;
}

// Applies one event; returns whether it asked for a repaint (enabling always repaints).
bool apply(GlyphButtonState& state, Event event) {
    // The click callback does nothing, because the table checks states, not clicks.
    const auto noClick = [] {};
    switch (event) {
    // Enable and Disable are reported as repainting without asking the state.
    case Event::Enable:
        state.setEnabled(true);
        return true;
    case Event::Disable:
        state.setEnabled(false);
        return true;
    case Event::MoveOver:
        return state.mouseMove(true);
    case Event::MoveOff:
        return state.mouseMove(false);
    case Event::PressLeft:
        return state.mouseDown(MouseButton::Left, false);
    case Event::ReleaseLeft:
        return state.mouseUp(MouseButton::Left, true, noClick);
    // With ||, a press that asks for a repaint skips the release. Otherwise the release runs too,
    // and its answer is the result.
    case Event::Right:
        return state.mouseDown(MouseButton::Right, false) ||
               state.mouseUp(MouseButton::Right, true, noClick);
    case Event::Middle:
        return state.mouseDown(MouseButton::Middle, false) ||
               state.mouseUp(MouseButton::Middle, true, noClick);
    }
    return false;
}

} // namespace

// A new button answers the mouse at once: the pointer leaving changes nothing, the pointer
// arriving shows mouse over, and a press and release click.
TEST(GlyphButtonState, StartsEnabledAndNormal) {
    GlyphButtonState state;
    EXPECT_FALSE(state.mouseMove(false));
    EXPECT_EQ(state.zustand(), Zustand::Normal);
    EXPECT_TRUE(state.enabled());
    EXPECT_TRUE(state.mouseMove(true));
    EXPECT_EQ(state.zustand(), Zustand::MouseOver);
    int clicks = 0;
    EXPECT_TRUE(state.mouseDown(MouseButton::Left, false));
    state.mouseUp(MouseButton::Left, true, [&] { ++clicks; });
    EXPECT_EQ(clicks, 1);
}

TEST(GlyphButtonState, FollowsTheStateTable) {
    using enum Zustand;
    // Every state meets enable and disable, moves, and left presses and releases. From Disabled,
    // only Enable leaves the state. For example, Down moving over becomes MouseOver and repaints,
    // while MouseOver moving over again does not repaint.
    const std::vector<Row> rows = {
        {Normal, Event::Enable, Normal, true},
        {Disabled, Event::Enable, Normal, true},
        {MouseOver, Event::Enable, Normal, true},
        {Down, Event::Enable, Normal, true},
        {Normal, Event::Disable, Disabled, true},
        {Disabled, Event::Disable, Disabled, true},
        {Down, Event::Disable, Disabled, true},
        {Normal, Event::MoveOver, MouseOver, true},
        {MouseOver, Event::MoveOver, MouseOver, false},
        {Down, Event::MoveOver, MouseOver, true},
        {Normal, Event::MoveOff, Normal, false},
        {MouseOver, Event::MoveOff, Normal, true},
        {Down, Event::MoveOff, Normal, true},
        {Normal, Event::PressLeft, Down, true},
        {MouseOver, Event::PressLeft, Down, true},
        {Down, Event::PressLeft, Down, false},
        {Normal, Event::ReleaseLeft, Normal, false},
        {MouseOver, Event::ReleaseLeft, Normal, true},
        {Down, Event::ReleaseLeft, Normal, true},
        {Normal, Event::Right, Normal, false},
        {MouseOver, Event::Right, MouseOver, false},
        {Down, Event::Middle, Down, false},
        {Disabled, Event::MoveOver, Disabled, false},
        {Disabled, Event::MoveOff, Disabled, false},
        {Disabled, Event::PressLeft, Disabled, false},
        {Disabled, Event::ReleaseLeft, Disabled, false},
        {Disabled, Event::Right, Disabled, false},
    };
    for (const Row& row : rows) {
        GlyphButtonState state = stateIn(row.from);
        const bool repaint = apply(state, row.event);
        // The state and event print as numbers, so a failing row can be found in the table.
        const std::string where = "from " + std::to_string(static_cast<int>(row.from)) +
                                  ", event " + std::to_string(static_cast<int>(row.event));
        EXPECT_EQ(state.zustand(), row.to) << where;
        EXPECT_EQ(repaint, row.repaint) << where;
    }
}

TEST(GlyphButtonState, ClickFiresWhileStillDownOnlyAfterAnArmedPressInside) {
    GlyphButtonState state;
    std::vector<Zustand> clicks;
    // Records the state at each click. This shows the click runs while the state is still Down,
    // before the release sets it to Normal.
    const auto record = [&] { clicks.push_back(state.zustand()); };

    state.mouseDown(MouseButton::Left, false);
    state.mouseUp(MouseButton::Left, true, record);
    EXPECT_EQ(clicks, std::vector<Zustand>{Zustand::Down});
    EXPECT_EQ(state.zustand(), Zustand::Normal);

    // Released outside the rectangle: no click.
    state.mouseDown(MouseButton::Left, false);
    // Moving off drops the held look, and the release outside gives no click.
    state.mouseMove(false);
    state.mouseUp(MouseButton::Left, false, record);
    EXPECT_EQ(clicks.size(), 1u);

    // Moved a little inside while held: mouse over shows, and the click still fires.
    state.mouseDown(MouseButton::Left, false);
    state.mouseMove(true);
    EXPECT_EQ(state.zustand(), Zustand::MouseOver);
    state.mouseUp(MouseButton::Left, true, record);
    EXPECT_EQ(clicks.size(), 2u);

    // A release without a press of its own.
    state.mouseUp(MouseButton::Left, true, record);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST(GlyphButtonState, DoubleClickFiresOneClick) {
    GlyphButtonState state;
    int clicks = 0;
    const auto count = [&] { ++clicks; };
    state.mouseDown(MouseButton::Left, false);
    state.mouseUp(MouseButton::Left, true, count);
    // The second press, flagged as double, goes Down, but its release does not click, so one click
    // results in all.
    state.mouseDown(MouseButton::Left, true);
    EXPECT_EQ(state.zustand(), Zustand::Down);
    state.mouseUp(MouseButton::Left, true, count);
    EXPECT_EQ(clicks, 1);
}

TEST(GlyphButtonState, DisabledLeavesNoTrace) {
    GlyphButtonState state;
    int clicks = 0;
    const auto count = [&] { ++clicks; };

    state.setEnabled(false);
    state.mouseDown(MouseButton::Left, false);
    state.mouseUp(MouseButton::Left, true, count);
    EXPECT_EQ(clicks, 0);

    // A press made before disabling does not click after enabling again.
    state.setEnabled(true);
    state.mouseDown(MouseButton::Left, false);
    // Disabling in between drops the armed press, so the release after re-enabling does not click.
    state.setEnabled(false);
    state.setEnabled(true);
    state.mouseUp(MouseButton::Left, true, count);
    EXPECT_EQ(clicks, 0);
}

TEST(GlyphButtonState, ClickHandlerThatDisablesKeepsTheButtonDisabled) {
    GlyphButtonState state;
    state.mouseDown(MouseButton::Left, false);
    // The callback disables the state during mouseUp, and the state stays Disabled: the release
    // does not overwrite what the handler set.
    state.mouseUp(MouseButton::Left, true, [&] { state.setEnabled(false); });
    EXPECT_EQ(state.zustand(), Zustand::Disabled);
}

// Checks pointerOverButton on a 71 by 25 rectangle: x from 0 to 70 and y from 0 to 24 count; 71,
// 25 and -1 do not.
TEST(GlyphButtonState, PointerOverUsesTheRectangleAndTheMask) {
    struct Case {
        int x, y;
        bool clipping;
        std::optional<TColor> mask;
        TColor clippingColour;
        bool over;
    };
    // With clipping on, the mask pixel must equal the clipping colour: 0 matches 0, but 0x000001
    // does not. With no mask at all, nothing hovers, and a point outside the rectangle fails even
    // where the mask would match.
    const std::vector<Case> cases = {
        {0, 0, false, std::nullopt, 0, true},
        {70, 24, false, std::nullopt, 0, true},
        {71, 10, false, std::nullopt, 0, false},
        {10, 25, false, std::nullopt, 0, false},
        {-1, 10, false, std::nullopt, 0, false},
        {10, 10, true, TColor{0}, 0, true},
        {10, 10, true, TColor{0x000001}, 0, false},
        {10, 10, true, std::nullopt, 0, false},
        {10, 10, true, TColor{0x0000FF}, 0x0000FF, true},
        // A system colour constant never equals a pixel.
        {10, 10, true, TColor{0x000008}, 0xFF000008, false},
        {80, 10, true, TColor{0}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointerOverButton(c.x, c.y, 71, 25, c.clipping, c.mask, c.clippingColour), c.over)
            << c.x << "," << c.y;
}
