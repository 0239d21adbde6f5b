// Keys a host hands over through the plug-in API, read as the framework's windows would give them.
#include "ui/hosting/HostKeys.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::ui::hosting::keyPressFromHost;
namespace host_key = quarlow::ui::hosting::host_key;

// What the host sends, as three separate numbers, beside the key press the editor should see. A
// zero character or virtual key means that the host gave none.
struct HostKeyCase
{
    const char* what;
    int character, virtualKey, modifiers;
    juce::KeyPress expected;
};

// Shows which of the two codes wins. Return and Escape arrive with a control character, yet the
// result must carry no text; the keypad goes the other way, so numpad0 + 7 has to become the text
// '7'. The Command and the Control bit both read as Ctrl and remove the text, otherwise Ctrl+A
// would also type an "a".
TEST (HostKeys, ReadAsTheWindowSystemsKeys)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const HostKeyCase cases[] = {
        { "a letter types itself", 'a', 0, 0, juce::KeyPress ('a', {}, 'a') },
        { "a capital with Shift", 'T', 0, host_key::shift, juce::KeyPress ('T', shift, 'T') },
        { "a digit", '3', 0, 0, juce::KeyPress ('3', {}, '3') },
        { "space by its code types a space", ' ', host_key::space, 0, juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ') },
        { "space as a character", ' ', 0, 0, juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ') },
        { "Backspace", 0, host_key::backspace, 0, juce::KeyPress (juce::KeyPress::backspaceKey) },
        { "Delete", 0, host_key::deleteKey, 0, juce::KeyPress (juce::KeyPress::deleteKey) },
        { "Return", '\r', host_key::returnKey, 0, juce::KeyPress (juce::KeyPress::returnKey) },
        { "the keypad's Enter is Return", 0, host_key::enter, 0, juce::KeyPress (juce::KeyPress::returnKey) },
        { "Escape", 0x1b, host_key::escape, 0, juce::KeyPress (juce::KeyPress::escapeKey) },
        { "Left with Shift selects", 0, host_key::left, host_key::shift, juce::KeyPress (juce::KeyPress::leftKey, shift, 0) },
        { "Home", 0, host_key::home, 0, juce::KeyPress (juce::KeyPress::homeKey) },
        { "a keypad digit types it", 0, host_key::numpad0 + 7, 0, juce::KeyPress ('7', {}, '7') },
        { "the keypad's point", 0, host_key::decimal, 0, juce::KeyPress ('.', {}, '.') },
        { "Ctrl+A (Command bit) is a command, not text", 'a', 0, host_key::command, juce::KeyPress ('a', ctrl, 0) },
        { "Ctrl+Z (Control bit) likewise", 'z', 0, host_key::control, juce::KeyPress ('z', ctrl, 0) },
        { "F1", 0, host_key::f1, 0, juce::KeyPress (juce::KeyPress::F1Key) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto key = keyPressFromHost (c.character, c.virtualKey, c.modifiers);
        // The three parts are compared one by one because juce::KeyPress equality treats a text
        // character of zero on either side as a match, which would hide a missing or unwanted
        // character.
        EXPECT_EQ (key.getKeyCode(), c.expected.getKeyCode());
        EXPECT_EQ (key.getModifiers(), c.expected.getModifiers());
        EXPECT_EQ (key.getTextCharacter(), c.expected.getTextCharacter());
    }
}

TEST (HostKeys, KeysWithNothingToTypeStayWithTheHost)
{
    // A control character, or a named key the editor has no use for (a media key), is no key here.
    EXPECT_FALSE (keyPressFromHost (0x07, 0, 0).isValid());
    // The invalid key press is the signal that there is nothing here for the editor.
    EXPECT_FALSE (keyPressFromHost (0, 90, 0).isValid());
    // Even a plain letter must be reported as not handled when there is no component to receive
    // it, so the host can use it.
    EXPECT_FALSE (quarlow::ui::hosting::deliverHostKey (nullptr, 'a', 0, 0, true));
}
} // namespace
