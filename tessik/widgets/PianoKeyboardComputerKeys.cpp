// Playing the on-screen keyboard from the computer keyboard.
#include "PianoKeyboard.h"

namespace tessik::widgets
{
namespace
{
// Semitones above the base note, in key order: white keys on the home row, black keys above.
constexpr juce::juce_wchar playingKeys[] = { 'a', 'w', 's', 'e', 'd', 'f', 't', 'g', 'y', 'h', 'u', 'j', 'k', 'o', 'l' };
constexpr int numPlayingKeys = static_cast<int> (sizeof (playingKeys) / sizeof (playingKeys[0]));

// The index found here doubles as the semitone offset above the base note, so 'a' gives 0 and 'l'
// gives 14. Case is folded first, so a key still plays with Shift or Caps Lock on.
int playingKeyIndex (juce::juce_wchar character) noexcept
{
    const auto lower = juce::CharacterFunctions::toLowerCase (character);
    for (int i = 0; i < numPlayingKeys; ++i)
        if (playingKeys[i] == lower)
            return i;
    return -1;
}
} // namespace

bool PianoKeyboard::computerKeyDown (juce::juce_wchar character)
{
    const auto lower = juce::CharacterFunctions::toLowerCase (character);
    if (lower == 'z' || lower == 'x')
    {
        // The upper limit is 127 - 14 = 113, which puts the last key on note 127. A shift stopped
        // by a limit is shorter than an octave: from 108, "x" gives 113, and a following "z" gives
        // 101, so the keys then no longer start on C.
        computerBaseNote = juce::jlimit (0, 127 - (numPlayingKeys - 1), computerBaseNote + (lower == 'z' ? -12 : 12));
        return true;
    }

    const int index = playingKeyIndex (character);
    if (index < 0)
        return false;
    if (computerKeyNotes[(size_t) index] >= 0)
        return true; // auto-repeat of a held key

    const int note = computerBaseNote + index;
    if (note > 127)
        return true;
    computerKeyNotes[(size_t) index] = note;
    startNote (note, computerKeyVelocity);
    return true;
}

bool PianoKeyboard::computerKeyUp (juce::juce_wchar character)
{
    const int index = playingKeyIndex (character);
    if (index < 0)
        return false;
    // The slot is emptied as it is read, so a second release, or focusLost() running over keys
    // that are up, ends no note twice.
    const int note = std::exchange (computerKeyNotes[(size_t) index], -1);
    if (note >= 0)
        endNote (note);
    return true;
}

bool PianoKeyboard::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves these combinations to parent components, so shortcuts are not played
    // as notes.
    if (key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;
    return computerKeyDown (key.getTextCharacter());
}

bool PianoKeyboard::keyStateChanged (bool isKeyDown)
{
    juce::ignoreUnused (isKeyDown);
    bool handled = false;
    // The callback does not say which key changed, so each key that holds a note is polled, in
    // both cases.
    for (int i = 0; i < numPlayingKeys; ++i)
    {
        if (computerKeyNotes[(size_t) i] < 0)
            continue;
        const auto upper = juce::CharacterFunctions::toUpperCase (playingKeys[i]);
        if (! juce::KeyPress::isKeyCurrentlyDown (playingKeys[i]) && ! juce::KeyPress::isKeyCurrentlyDown (upper))
        {
            computerKeyUp (playingKeys[i]);
            handled = true;
        }
    }
    return handled;
}

void PianoKeyboard::focusGained (FocusChangeType)
{
    repaint(); // its focus ring
}

void PianoKeyboard::focusLost (FocusChangeType)
{
    repaint();
    // Keys released while another component has focus would never end their notes.
    for (int i = 0; i < numPlayingKeys; ++i)
        computerKeyUp (playingKeys[i]);
}
} // namespace tessik::widgets
