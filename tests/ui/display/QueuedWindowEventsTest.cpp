// Pointer events that the display connection read while the program waited for a reply sit in the
// connection's queue with nothing left on its socket to wake the message loop: the editor must
// still get them, or a pointer that left the window stays inside for it (and its tooltip window
// polls on).
#include "PageWindow.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/ScopedEnvironment.h"

namespace
{
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;

// Moves the pointer, then asks the display server where it is: the events of the move come back
// before the answer and are read with it, so none is left on the socket.
void movePointerAndWaitForTheServer (juce::Point<int> position)
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.setMousePosition (position);
    ASSERT_EQ (desktop.getMousePosition(), position);
}

TEST (QueuedWindowEvents, PointerCrossingsAlreadyReadReachTheEditor)
{
    if (! quarlow::test::displayAvailable())
        GTEST_SKIP() << "needs a display";
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    editor.setDisplayScale (0.75f);
    editor.setTopLeftPosition (0, 0);
    const auto outside = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getBottomRight() - juce::Point<int> (5, 5);
    movePointerAndWaitForTheServer (outside);
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isShowing(); }));
    pumpMessagesFor (100);
    ASSERT_FALSE (editor.hasTooltipWindow());

    // Each crossing a few times over: a leftover event from the window's mapping could otherwise
    // wake the loop once by chance.
    for (int round = 0; round < 3; ++round)
    {
        movePointerAndWaitForTheServer (editor.localPointToGlobal (juce::Point<int> (300 + 50 * round, 200)));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor.isMouseOver (true) && editor.hasTooltipWindow(); }, 2000)) << "in, round " << round;
        movePointerAndWaitForTheServer (outside);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor.isMouseOver (true) && ! editor.hasTooltipWindow(); }, 2000)) << "out, round " << round;
    }
    editor.removeFromDesktop();
}
} // namespace
