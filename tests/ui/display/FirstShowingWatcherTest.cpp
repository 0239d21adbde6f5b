// A component hears of its first showing once, also when it is shown through a parent window
// that becomes visible after it, and not while it is only created or hidden.
#include "ui/UiTestSupport.h"
#include "ui/display/DisplayServerInput.h"
#include "ui/FirstShowingWatcher.h"

#include <gtest/gtest.h>

TEST (FirstShowingWatcher, CallsOnceWhenTheParentWindowFirstShowsTheComponent)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    juce::Component window, content, watched;
    window.setBounds (0, 0, 200, 120);
    content.setBounds (window.getLocalBounds());
    watched.setBounds (10, 10, 50, 50);
    int calls = 0;
    quarlow::ui::FirstShowingWatcher watcher (watched, [&] { ++calls; });

    // Visible in a visible parent, but on no window yet; then on a window that is still hidden.
    content.addAndMakeVisible (watched);
    window.addAndMakeVisible (content);
    window.setVisible (false);
    window.addToDesktop (0);
    quarlow::test::DisplayServerInput::settle();
    EXPECT_EQ (calls, 0);

    window.setVisible (true);
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return calls > 0; }));
    EXPECT_TRUE (watcher.hasShown());

    window.setVisible (false);
    window.setVisible (true);
    quarlow::test::DisplayServerInput::settle();
    EXPECT_EQ (calls, 1);
    window.removeFromDesktop();
}
