// Tests that need a real window: the framework's own menus, keyboard focus and clipboard.
// Run under a display (for example xvfb-run); without $DISPLAY they are skipped.
#include "ValueControlTestSupport.h"
#include "tessik/widgets/InlineValueEditor.h"
#include "tessik/widgets/Knob.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::Pointer;

// Puts a real desktop window on screen for the tests to place their controls in. SetUp waits until
// it is showing, because a component can take keyboard focus only while it is on screen.
class OnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The check comes before addToDesktop, which needs a display server. GTEST_SKIP leaves
        // SetUp and keeps the test body from running, but TearDown still runs.
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display";
        window.setBounds (100, 100, 300, 200);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return window.isShowing(); }));
    }
    void TearDown() override
    {
        // A menu left open by a failed test would still be modal in the next one. catchUp then
        // lets queued messages run while the window still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        quarlow::test::catchUp();
    }

    juce::Component window;
};

TEST_F (OnScreen, RightClickOpensTheKnobsMenuAndADismissedMenuChangesNothing)
{
    quarlow::test::ControlsProcessor processor;
    Knob knob (1, false, false);
    knob.attachToParameter (processor.tree, "cutoff");
    window.addAndMakeVisible (knob);
    knob.setTopLeftPosition (0, 0);
    quarlow::test::GestureCounter counter (processor.param ("cutoff"));

    Pointer (knob).rightDown ({ 52, 24 });
    // The menu opens asynchronously, later on a loaded machine: wait for it rather than a fixed time.
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    // The call returns true when a menu was open, so this also proves that the modal component
    // found above was a menu.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    quarlow::test::catchUp();
    EXPECT_EQ (counter.begins, 0);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 1000.0f);
}

TEST_F (OnScreen, TheEditorTakesFocusAndClickingElsewhereCommits)
{
    juce::TextButton other ("other");
    window.addAndMakeVisible (other);
    other.setBounds (200, 10, 80, 30);

    juce::StringArray commits;
    inline_value_editor::Config config;
    config.text = "1";
    config.commit = [&] (const juce::String& t) { commits.add (t); };
    auto editor = inline_value_editor::begin (window, { 10, 10, 100, 24 }, std::move (config));
    quarlow::test::catchUp();
    ASSERT_TRUE (editor->hasKeyboardFocus (false));

    editor->setText ("42", false);
    // Losing the focus is what commits here; no Return key is sent. The callback may arrive later
    // through the message loop, hence the pumping.
    other.grabKeyboardFocus();
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ! commits.isEmpty(); }));
    EXPECT_EQ (commits, juce::StringArray ("42"));
}

TEST_F (OnScreen, CopyAndPasteThroughTheSystemClipboard)
{
    quarlow::test::ControlsProcessor processor;
    Knob source (1, false, false), target (1, false, false);
    source.attachToParameter (processor.tree, "amount");
    target.attachToParameter (processor.tree, "depth");
    source.setValue (0.75, juce::sendNotificationSync);

    // Result 4 copies and result 5 pastes, so 0.75 travels from amount through the clipboard to
    // depth without a menu being opened.
    source.handleContextMenuResult (4);
    target.handleContextMenuResult (5);
    EXPECT_FLOAT_EQ (processor.plain ("depth"), 0.75f);

    juce::SystemClipboard::copyTextToClipboard ("not a number");
    target.handleContextMenuResult (5);
    EXPECT_FLOAT_EQ (processor.plain ("depth"), 0.75f);
}
} // namespace
