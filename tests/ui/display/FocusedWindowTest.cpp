// The wait for a window's focus that every test of focus starts with.
#include "ui/FocusedWindow.h"
#include "ui/UiTestSupport.h"
#include "ui/ValueControlTestSupport.h"

namespace
{
using quarlow::test::hasDisplay;

struct WindowWithButton : juce::Component
{
    WindowWithButton()
    {
        setWantsKeyboardFocus (true);
        button.setWantsKeyboardFocus (true);
        addAndMakeVisible (button);
        button.setBounds (10, 10, 80, 30);
    }

    ~WindowWithButton() override { removeFromDesktop(); }

    juce::TextButton button { "Button" };
};

// The window hears of the focus through an event of its own; heard after the test gave the focus
// to a control, that event would hand it to the window. Each round is a new window.
TEST (FocusedWindow, AShownWindowHasHeardOfItsFocusBeforeTheTestBegins)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
    for (int round = 0; round < 5; ++round)
    {
        WindowWithButton window;
        ASSERT_TRUE (quarlow::test::showFocusedWindow (window, 300, 200)) << "the window never got the keyboard focus";
        window.button.grabKeyboardFocus();
        ASSERT_TRUE (window.button.hasKeyboardFocus (false));

        quarlow::test::handlePendingDisplayEvents();
        EXPECT_TRUE (window.button.hasKeyboardFocus (false)) << "round " << round;
    }
}
} // namespace
