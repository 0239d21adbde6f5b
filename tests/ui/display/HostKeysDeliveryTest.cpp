// Keys a host hands over through the plug-in API reach the focused text field of a window on the
// desktop, and a key nothing takes is left to the host. Skipped without $DISPLAY.
#include "ui/FocusedWindow.h"
#include "ui/UiTestSupport.h"
#include "ui/hosting/HostKeys.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::ui::hosting::deliverHostKey;
namespace host_key = quarlow::ui::hosting::host_key;

struct WindowWithField : juce::Component
{
    WindowWithField()
    {
        addAndMakeVisible (field);
        addAndMakeVisible (button);
        field.setBounds (10, 10, 200, 24);
        button.setBounds (10, 50, 100, 24);
        field.onReturnKey = [this] { committed = field.getText(); };
    }

    juce::TextEditor field;
    juce::TextButton button { "next" };
    juce::String committed;
};

class HostKeysDelivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        ASSERT_TRUE (quarlow::test::showFocusedWindow (window, 300, 100));
    }

    void TearDown() override { window.removeFromDesktop(); }

    bool send (int character, int virtualKey = 0, int modifiers = 0)
    {
        const bool used = deliverHostKey (&window, character, virtualKey, modifiers, true);
        deliverHostKey (&window, character, virtualKey, modifiers, false);
        return used;
    }

    WindowWithField window;
};

TEST_F (HostKeysDelivery, TypeEditAndCommitInTheFocusedField)
{
    int clicks = 0;
    window.button.onClick = [&clicks] { ++clicks; };
    window.field.grabKeyboardFocus();
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return window.field.hasKeyboardFocus (false); }, 10000));

    for (const char c : juce::String ("THUMPX"))
        EXPECT_TRUE (send (c, 0, juce::CharacterFunctions::isUpperCase (c) ? host_key::shift : 0));
    EXPECT_TRUE (send (0, host_key::backspace));
    EXPECT_EQ (window.field.getText(), "THUMP");

    // Ctrl+A then a character replaces the whole text; Left and Delete edit within it.
    EXPECT_TRUE (send ('a', 0, host_key::command));
    EXPECT_TRUE (send ('b'));
    EXPECT_TRUE (send ('c'));
    EXPECT_TRUE (send (0, host_key::left));
    EXPECT_TRUE (send (0, host_key::deleteKey));
    EXPECT_EQ (window.field.getText(), "b");

    EXPECT_TRUE (send (' ', host_key::space));
    EXPECT_TRUE (send (0, host_key::returnKey));
    // The field tells of Return through its message queue.
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return window.committed.isNotEmpty(); }, 10000));
    EXPECT_EQ (window.committed, "b ");
    EXPECT_EQ (clicks, 0) << "keys meant for the field pressed a button";
}

TEST_F (HostKeysDelivery, AKeyNothingTakesStaysWithTheHost)
{
    window.button.grabKeyboardFocus();
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return window.button.hasKeyboardFocus (false); }, 10000));
    // A letter on a button is nothing the window uses: the host gets it for its shortcuts.
    EXPECT_FALSE (send ('t'));
}
} // namespace
