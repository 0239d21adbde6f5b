#pragma once

#include "FrameTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace tessik::widgets
{
// An audition keyboard of up to 128 keys laid out as on a piano. Mouse presses and glissandi
// report note-on and note-off; the owner lights keys that sound and marks latched ones, and keys
// outside the scale are drawn faint. A lit key leaves a short afterglow when it goes dark.
class PianoKeyboard : public juce::Component, private FrameTimer
{
public:
    PianoKeyboard();
    ~PianoKeyboard() override;

    std::function<void (int note, float velocity)> onNoteOn;
    std::function<void (int note)> onNoteOff;

    void setKeyRange (int lowestNote, int count);
    void setScale (int rootNote, int mask12);
    void setNoteActive (int note, bool active);
    void setNoteLatched (int note, bool latched);
    void clearNotes();

    int getLowestNote() const noexcept { return lowestNote; }
    int getKeyCount() const noexcept { return keyCount; }
    int getPressedNote() const noexcept { return pressedNote; }
    int getHoverNote() const noexcept { return hoverNote; }
    bool isNoteActive (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && lit[(size_t) note]; }
    bool isNoteLatched (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && latched[(size_t) note]; }
    float getFade (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) ? fade[(size_t) note] : 0.0f; }
    bool isFading() const noexcept { return isTimerRunning(); }

    static bool isBlackKey (int note) noexcept;
    bool isInScale (int note) const noexcept;
    // A key's rectangle in local coordinates; empty for a note outside the range.
    juce::Rectangle<float> keyBounds (int note) const;
    // The key under a point (black keys first), or -1.
    int noteAt (juce::Point<float> position) const;
    // The velocity that a press at this height plays.
    float velocityAt (int y) const;

    // One step of the afterglow (the 30 Hz timer calls it).
    void fadeTick();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    // Playing from the computer keyboard, as in most instruments: the row "a w s e d f t g y h u j
    // k o l" plays C to D an octave and a bit up from the base note, "z" and "x" shift the base
    // an octave down or up. Key-downs arrive through keyPressed, releases through keyStateChanged.
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    // The same, by character, for owners and tests: true when the character is one of the
    // keyboard's keys.
    bool computerKeyDown (juce::juce_wchar character);
    bool computerKeyUp (juce::juce_wchar character);
    int getComputerKeyBaseNote() const noexcept { return computerBaseNote; }
    static constexpr float computerKeyVelocity = 0.8f;

private:
    void timerCallback() override { fadeTick(); }
    // The mouse's key: press and release also track which key the mouse holds.
    void press (int note, float velocity);
    void release (int note);
    // Any key, the computer keys' included: lights it and reports it; the mouse's key is left
    // to the mouse, so keys played under a held mouse key never take over its release.
    void startNote (int note, float velocity);
    void endNote (int note);
    int whiteKeyCount() const noexcept;
    int whiteKeysBelow (int note) const noexcept;

    int lowestNote = 36;
    int keyCount = 24;
    int pressedNote = -1;
    int hoverNote = -1;
    int scaleRoot = 0;
    int scaleMask = 0x0FFF;
    std::array<bool, 128> lit {};
    std::array<bool, 128> latched {};
    std::array<float, 128> fade {};

    int computerBaseNote = 48;
    // The note each held computer key plays (-1 when up), so that a release after an octave
    // shift still ends the note it started.
    std::array<int, 15> computerKeyNotes { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKeyboard)
};
} // namespace tessik::widgets
