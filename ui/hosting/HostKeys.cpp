/*
 * Translates a key that a host passes as a character, a virtual key code and modifier bits into a
 * framework key press, and hands it to the window that holds the plug-in's content. The
 * translation tries the named keys first, then the character, then the keypad, and yields an
 * invalid key press when none fits. A key release skips the translation. Nothing is remembered
 * between calls, so each key press has to bring its own modifier bits.
 */
#include "HostKeys.h"

namespace quarlow::ui::hosting
{
namespace
{
juce::ModifierKeys modifiersFromHost (int modifiers)
{
    int flags = 0;
    if ((modifiers & host_key::shift) != 0)
        flags |= juce::ModifierKeys::shiftModifier;
    if ((modifiers & host_key::alternate) != 0)
        flags |= juce::ModifierKeys::altModifier;
    // Both bits end in the one Ctrl flag, so modifier values 4, 8 and 12 give the same result.
    if ((modifiers & (host_key::command | host_key::control)) != 0)
        flags |= juce::ModifierKeys::ctrlModifier;
    return juce::ModifierKeys (flags);
}

// A key that names no character: the framework's code for it, or 0.
int namedKeyCode (int virtualKey)
{
    using namespace host_key;
    switch (virtualKey)
    {
        case backspace: return juce::KeyPress::backspaceKey;
        case tab: return juce::KeyPress::tabKey;
        case returnKey:
        case enter: return juce::KeyPress::returnKey;
        case escape: return juce::KeyPress::escapeKey;
        case space: return juce::KeyPress::spaceKey;
        case end: return juce::KeyPress::endKey;
        case home: return juce::KeyPress::homeKey;
        case left: return juce::KeyPress::leftKey;
        case up: return juce::KeyPress::upKey;
        case right: return juce::KeyPress::rightKey;
        case down: return juce::KeyPress::downKey;
        case pageUp: return juce::KeyPress::pageUpKey;
        case pageDown: return juce::KeyPress::pageDownKey;
        case insert: return juce::KeyPress::insertKey;
        case deleteKey: return juce::KeyPress::deleteKey;
        default: break;
    }
    // Relies on the framework's function key codes being consecutive: 44 gives F1Key + 4.
    if (virtualKey >= f1 && virtualKey <= f12)
        return juce::KeyPress::F1Key + (virtualKey - f1);
    return 0;
}

// The keypad's keys type their characters.
juce::juce_wchar keypadCharacter (int virtualKey)
{
    using namespace host_key;
    if (virtualKey >= numpad0 && virtualKey <= numpad9)
        return static_cast<juce::juce_wchar> ('0' + (virtualKey - numpad0));
    switch (virtualKey)
    {
        case multiply: return '*';
        case add: return '+';
        case subtract: return '-';
        case decimal: return '.';
        case divide: return '/';
        default: return 0;
    }
}
} // namespace

juce::KeyPress keyPressFromHost (int character, int virtualKey, int modifiers)
{
    const auto mods = modifiersFromHost (modifiers);
    // With Ctrl or Alt held a key is a command, not text.
    const bool typesText = ! mods.isCtrlDown() && ! mods.isAltDown();
    // Comes before the character, because a host may send one along, such as 13 with Return, which
    // the control character test below would reject.
    if (const auto code = namedKeyCode (virtualKey); code != 0)
        return juce::KeyPress (code, mods, code == juce::KeyPress::spaceKey && typesText ? ' ' : 0);
    auto text = static_cast<juce::juce_wchar> (character);
    if (text == 0)
        text = keypadCharacter (virtualKey);
    // Also catches a key with neither a character nor a keypad code, since text is still 0 then.
    if (text < ' ' || text == 0x7f)
        return {};
    // Character 'c' with the command bit gives key code 'c' with Ctrl held and text character 0.
    return juce::KeyPress (static_cast<int> (text), mods, typesText ? text : 0);
}

bool deliverHostKey (juce::Component* content, int character, int virtualKey, int modifiers, bool isKeyDown)
{
    auto* peer = content != nullptr ? content->getPeer() : nullptr;
    if (peer == nullptr)
        return false;
    // The peer is told only that a key went up, not which one.
    if (! isKeyDown)
        return peer->handleKeyUpOrDown (false);
    const auto key = keyPressFromHost (character, virtualKey, modifiers);
    return key.isValid() && peer->handleKeyPress (key);
}
} // namespace quarlow::ui::hosting
