// The tutorial coach's bubble: where it goes beside its target, its buttons, and what takes the mouse.
#include "ui/CoachOverlay.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::ui::CoachOverlay;
using R = juce::Rectangle<int>;

TEST (CoachBubble, SitsBesideTheTargetWithinTheMargins)
{
    const R area (0, 0, 1368, 904);
    struct Case
    {
        const char* name;
        R target, bubble;
    };
    // The bubble is 300 by 128, centred on its target and 16 away from it: a target centred at x
    // 632 gives 632 - 150 = 482. Results are then held 24 inside the area, so the right-hand case
    // ends at 1368 - 24 - 300 = 1044. The tall target would put the bubble at 816, and the bottom
    // margin pulls it back to 904 - 24 - 128 = 752, over the target.
    const Case cases[] = {
        { "upper half: 16 below", { 600, 200, 64, 64 }, { 482, 280, 300, 128 } },
        { "lower half: 16 above", { 600, 700, 64, 64 }, { 482, 556, 300, 128 } },
        { "no target: centred", {}, { 534, 388, 300, 128 } },
        { "zero-height target: centred", { 600, 700, 64, 0 }, { 534, 388, 300, 128 } },
        { "left edge", { 0, 100, 20, 20 }, { 24, 136, 300, 128 } },
        { "right edge", { 1340, 100, 20, 20 }, { 1044, 136, 300, 128 } },
        { "footer chip: above, clear of the bottom", { 500, 860, 120, 32 }, { 410, 716, 300, 128 } },
        { "top edge: never above the margin", { 600, 0, 64, 4 }, { 482, 24, 300, 128 } },
        { "tall target in the upper half: kept above the bottom margin", { 600, 100, 64, 700 }, { 482, 752, 300, 128 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bubble = CoachOverlay::placeBubble (area, c.target);
        EXPECT_EQ (bubble, c.bubble);
    }

    // Margins on a small area and in an offset one.
    EXPECT_EQ (CoachOverlay::placeBubble ({ 100, 50, 400, 300 }, { 100, 50, 10, 10 }), R (124, 76, 300, 128));
    // The limits count from the area's own origin: its right edge is 500, so x stops at 500 - 24 -
    // 300 = 176, and y is 330 - 16 - 128 = 186.
    EXPECT_EQ (CoachOverlay::placeBubble ({ 100, 50, 400, 300 }, { 480, 330, 10, 10 }), R (176, 186, 300, 128));
}

TEST (CoachBubble, ButtonsSitOnTheBubblesBottomRow)
{
    const R bubble (100, 200, 300, 128);
    const auto withAssign = CoachOverlay::placeButtons (bubble, true);
    // Inside a 16 px padding the row is 268 wide: 160 for this button, a gap of 8, and the
    // remaining 100 for the other.
    EXPECT_EQ (withAssign.assign, R (116, 264, 160, 48));
    EXPECT_EQ (withAssign.cancel, R (284, 264, 100, 48));

    const auto cancelOnly = CoachOverlay::placeButtons (bubble, false);
    EXPECT_TRUE (cancelOnly.assign.isEmpty());
    // On its own the cancel button moves to the left edge and has a width of 104.
    EXPECT_EQ (cancelOnly.cancel, R (116, 264, 104, 48));

    // A squeezed bubble shrinks the buttons instead of letting them leave it.
    const auto small = CoachOverlay::placeButtons ({ 0, 0, 100, 40 }, true);
    // The padding leaves 68 by 8. The first button takes all of the width, and the second keeps a
    // zero width at the edge.
    EXPECT_EQ (small.assign, R (16, 16, 68, 8));
    EXPECT_EQ (small.cancel, R (84, 16, 0, 8));
}

TEST (CoachBubble, OnlyTheBubbleTakesTheMouseAndEscapeCancels)
{
    CoachOverlay coach;
    coach.setBounds (0, 0, 1368, 904);
    coach.setStep ("Start with LFO 1.", { 500, 860, 120, 32 }, false);
    const auto bubble = coach.bubbleBounds();
    EXPECT_EQ (bubble, R (410, 716, 300, 128));
    EXPECT_EQ (coach.getCancelButton().getBounds(), R (426, 780, 104, 48));
    EXPECT_FALSE (coach.getAssignButton().isVisible());

    EXPECT_TRUE (coach.hitTest (bubble.getX(), bubble.getY()));
    // Right and bottom edges are exclusive, so the last pixel inside is one less than each.
    EXPECT_TRUE (coach.hitTest (bubble.getRight() - 1, bubble.getBottom() - 1));
    // The point at 560, 870 lies on the target: the overlay must let it through, or the user could
    // not use the control being pointed at.
    for (const auto p : { juce::Point<int> (10, 10), { 560, 870 }, { bubble.getRight(), bubble.getY() }, { 409, 750 } })
        EXPECT_FALSE (coach.hitTest (p.x, p.y)) << p.toString();

    coach.setStep ("Drag LFO 1 onto Filter Cutoff.", { 600, 200, 64, 64 }, true);
    EXPECT_TRUE (coach.getAssignButton().isVisible());
    EXPECT_EQ (coach.getAssignButton().getWidth(), 160);
    EXPECT_EQ (coach.getCancelButton().getWidth(), 100);
    // The new step moves the bubble to y 280, and its buttons sit 64 below the top.
    EXPECT_EQ (coach.getCancelButton().getY(), 280 + 64);

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    EXPECT_TRUE (coach.keyPressed (escape)); // handled even before the editor sets the callback
    int cancels = 0, assigns = 0;
    coach.onCancel = [&] { ++cancels; };
    coach.onAssign = [&] { ++assigns; };
    EXPECT_TRUE (coach.keyPressed (escape));
    // Keys other than Escape are reported as unhandled, so they can travel on to other components.
    EXPECT_FALSE (coach.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Calls the handlers directly because triggerClick would deliver the click later, through the
    // message loop.
    coach.getCancelButton().onClick();
    coach.getAssignButton().onClick();
    // One from Escape and one from the button; the Escape pressed before the callback was set is
    // not counted.
    EXPECT_EQ (cancels, 2);
    EXPECT_EQ (assigns, 1);
}
} // namespace
