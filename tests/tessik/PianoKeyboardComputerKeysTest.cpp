/*
 * Plays the piano keyboard from the computer's letter keys and checks the notes it reports. Key
 * downs and ups are passed straight to the keyboard, so no window or real focus is needed. A
 * recorder keeps each start and end in order, and the tests compare that list or count through it.
 * The rule behind them is that a release ends the note its own press started, even after an octave
 * shift, a loss of focus or mouse play in between.
 */
#include "MouseSimulation.h"
#include "tessik/widgets/PianoKeyboard.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{
struct Recorder
{
    explicit Recorder (tessik::widgets::PianoKeyboard& keyboard)
    {
        keyboard.onNoteOn = [this] (int note, float velocity) { events.push_back ({ true, note, velocity }); };
        keyboard.onNoteOff = [this] (int note) { events.push_back ({ false, note, 0.0f }); };
    }

    struct Event
    {
        bool on;
        int note;
        float velocity;
        // Velocity is left out of the comparison, so the expected lists below can put 0 there. A
        // test that cares about velocity has to read the field itself.
        bool operator== (const Event& other) const { return on == other.on && note == other.note; }
    };
    std::vector<Event> events;
};
} // namespace

TEST (PianoKeyboardComputerKeys, RowPlaysChromaticallyFromTheBaseNote)
{
    tessik::widgets::PianoKeyboard keyboard;
    Recorder recorder (keyboard);
    // The 15 keys a to l cover offsets 0 to 14 from the base note 48, so l gives 62. The last row
    // checks that a capital letter plays the same note as the small one.
    const std::pair<juce::juce_wchar, int> rows[] = {
        { 'a', 48 }, { 'w', 49 }, { 's', 50 }, { 'e', 51 }, { 'd', 52 }, { 'f', 53 }, { 't', 54 }, { 'g', 55 },
        { 'y', 56 }, { 'h', 57 }, { 'u', 58 }, { 'j', 59 }, { 'k', 60 }, { 'o', 61 }, { 'l', 62 }, { 'A', 48 },
    };
    for (const auto& [key, note] : rows)
    {
        recorder.events.clear();
        EXPECT_TRUE (keyboard.computerKeyDown (key));
        EXPECT_TRUE (keyboard.computerKeyUp (key));
        ASSERT_EQ (recorder.events.size(), 2u) << static_cast<char> (key);
        EXPECT_EQ (recorder.events[0].note, note);
        EXPECT_FLOAT_EQ (recorder.events[0].velocity, tessik::widgets::PianoKeyboard::computerKeyVelocity);
        EXPECT_FALSE (recorder.events[1].on);
    }
    EXPECT_FALSE (keyboard.computerKeyDown ('q'));
    EXPECT_FALSE (keyboard.computerKeyDown ('1'));
}

TEST (PianoKeyboardComputerKeys, OctaveShiftsAndReleasesEndTheNoteTheyStarted)
{
    tessik::widgets::PianoKeyboard keyboard;
    Recorder recorder (keyboard);

    keyboard.computerKeyDown ('a');
    keyboard.computerKeyDown ('a'); // auto-repeat plays nothing more
    keyboard.computerKeyDown ('x');
    EXPECT_EQ (keyboard.getComputerKeyBaseNote(), 60);
    keyboard.computerKeyUp ('a'); // ends 48, not 60
    keyboard.computerKeyDown ('a');
    const std::vector<Recorder::Event> expected { { true, 48, 0 }, { false, 48, 0 }, { true, 60, 0 } };
    EXPECT_EQ (recorder.events, expected);

    // Shifts count on every down call, even with no up in between, unlike a held note key. From
    // 60, five steps of 12 reach 0 and the rest change nothing. Upwards, nine steps give 108 and
    // the tenth would give 120, so it stops at 113, where the top key, offset 14, is 127.
    for (int i = 0; i < 20; ++i)
        keyboard.computerKeyDown ('z');
    EXPECT_EQ (keyboard.getComputerKeyBaseNote(), 0);
    for (int i = 0; i < 20; ++i)
        keyboard.computerKeyDown ('x');
    EXPECT_EQ (keyboard.getComputerKeyBaseNote(), 127 - 14) << "the top key stays a MIDI note";
}

TEST (PianoKeyboardComputerKeys, LosingFocusReleasesHeldKeys)
{
    tessik::widgets::PianoKeyboard keyboard;
    Recorder recorder (keyboard);
    keyboard.computerKeyDown ('d');
    keyboard.computerKeyDown ('g');
    // Drops the two starts, so the list below holds only what the loss of focus sends.
    recorder.events.clear();
    keyboard.focusLost (juce::Component::focusChangedDirectly);
    const std::vector<Recorder::Event> expected { { false, 52, 0 }, { false, 55, 0 } };
    EXPECT_EQ (recorder.events, expected);
    EXPECT_FALSE (keyboard.isNoteActive (52));
}

TEST (PianoKeyboardComputerKeys, AKeyPlayedUnderAHeldMouseKeyLeavesEveryNoteItsEnd)
{
    // The mouse holds the bottom key (36) while computer keys play, then lets go or glides on;
    // whatever the order, every note that started ends exactly once, the mouse's included.
    struct Row
    {
        const char* name;
        std::vector<juce::juce_wchar> keysDown, keysUpBeforeMouse;
        bool glide;
        std::vector<juce::juce_wchar> keysUpAfterMouse;
    };
    // s plays 50 and f plays 53, both apart from the mouse's 36. The glide ends at x 60, over
    // white key 38, so a further note starts and has to end.
    const Row rows[] = {
        { "key held past the mouse", { 's' }, {}, false, { 's' } },
        { "key up before the mouse", { 's' }, { 's' }, false, {} },
        { "two keys, glide", { 's', 'f' }, { 'f' }, true, { 's' } },
    };
    for (const auto& row : rows)
    {
        tessik::widgets::PianoKeyboard keyboard;
        keyboard.setSize (664, 96);
        Recorder recorder (keyboard);
        quarlow::test::MouseDriver mouse { keyboard };
        mouse.down ({ 10.0f, 90.0f });
        for (auto key : row.keysDown)
            keyboard.computerKeyDown (key);
        for (auto key : row.keysUpBeforeMouse)
            keyboard.computerKeyUp (key);
        if (row.glide)
            mouse.drag ({ 60.0f, 90.0f });
        mouse.up ({ 60.0f, 90.0f });
        for (auto key : row.keysUpAfterMouse)
            keyboard.computerKeyUp (key);

        std::map<int, int> sounding;
        for (const auto& e : recorder.events)
        {
            // Adds 1 for a start and takes 1 for an end. Checking after each event catches an end
            // that comes too early, even if a later start would bring the sum back to 0.
            sounding[e.note] += e.on ? 1 : -1;
            EXPECT_GE (sounding[e.note], 0) << row.name << ": note " << e.note << " ended twice";
        }
        for (const auto& [note, count] : sounding)
            EXPECT_EQ (count, 0) << row.name << ": note " << note << " left hanging";
        EXPECT_EQ (keyboard.getPressedNote(), -1) << row.name;
    }
}
