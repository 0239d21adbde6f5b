/*
 * Drives an on-screen piano keyboard and three value controls with simulated mouse events, key
 * presses and direct calls, and compares what they report with fixed expectations. Positions turn
 * into notes, velocities or values through the widget's current size, so a table of points holds
 * only for the sizes it goes with. Two small recorders hook the widgets' callbacks and keep the
 * reports in order, which shows unwanted reports as well as wanted ones. A recorder has to be
 * attached before the gesture it is meant to log.
 */
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "tessik/widgets/PerformanceControl.h"
#include "tessik/widgets/PianoKeyboard.h"

#include <limits>
#include <vector>

namespace
{
using namespace tessik::widgets;
using quarlow::test::MouseDriver;

// Records the keyboard's reports as "on N" and "off N".
struct KeyboardLog
{
    // The callbacks capture this object's address, so it must not be copied or moved and has to
    // outlive the last report. A release adds to events only, so velocities holds one entry per
    // note start.
    explicit KeyboardLog (PianoKeyboard& keyboard)
    {
        keyboard.onNoteOn = [this] (int note, float velocity)
        {
            events.add ("on " + juce::String (note));
            velocities.push_back (velocity);
        };
        keyboard.onNoteOff = [this] (int note) { events.add ("off " + juce::String (note)); };
    }
    juce::StringArray events;
    std::vector<float> velocities;
};

TEST (PianoKeyboard, NoteUnderTheMouseAtSeveralSizes)
{
    // Notes 36..59: 14 white keys; black keys are 0.58 of a white key wide and 0.62 of the height.
    struct Row
    {
        int width, height;
        float x, y;
        int note;
    };
    // At 664 wide a white key takes 664 / 14 = 47.43 pixels and black key 37 is centred on the
    // first joint, from 33.67 to 61.18: x 33 is still 36, x 34 is 37. Black keys end at y 59.52,
    // so (200, 10) is 42 but (200, 60) is the white 43. The right edge is exclusive: x 663 gives
    // 59, x 664 gives -1.
    const Row rows[] = {
        { 664, 96, 10, 90, 36 },   { 664, 96, 47, 30, 37 },   { 664, 96, 47, 70, 36 },  { 664, 96, 48, 70, 38 },
        { 664, 96, 33, 20, 36 },   { 664, 96, 34, 20, 37 },   { 664, 96, 663, 50, 59 }, { 664, 96, 664, 50, -1 },
        { 664, 96, 200, 10, 42 },  { 664, 96, 200, 60, 43 },  { 664, 96, -1, 10, -1 },  { 332, 48, 5, 45, 36 },
        { 332, 48, 23, 15, 37 },   { 332, 48, 23, 35, 36 },   { 332, 48, 24, 35, 38 },  { 332, 48, 331, 47, 59 },
        { 140, 40, 9.9f, 39, 36 }, { 140, 40, 10.5f, 39, 38 }, { 140, 40, 10, 10, 37 },
    };
    PianoKeyboard keyboard;
    for (const auto& row : rows)
    {
        keyboard.setSize (row.width, row.height);
        EXPECT_EQ (keyboard.noteAt ({ row.x, row.y }), row.note) << row.width << "x" << row.height << " at " << row.x << "," << row.y;
    }
}

TEST (PianoKeyboard, VelocityFollowsTheHeightOfThePress)
{
    struct Row
    {
        int height, y;
        float velocity;
    };
    // Velocity falls linearly from 1 at the top to 0.2 on the last pixel row, measured over height
    // - 1: y 47 of 96 gives 0.2 + 0.8 * (1 - 47 / 95) = 0.604. Above the keyboard it stays at 1;
    // far below it stops at 0.12. Heights 1 and 0 leave no span to measure and give a fixed 0.8.
    const Row rows[] = { { 96, 0, 1.0f }, { 96, 95, 0.2f }, { 96, 47, 0.2f + 0.8f * (1.0f - 47.0f / 95.0f) }, { 96, 300, 0.12f },
                         { 96, -20, 1.0f }, { 1, 0, 0.8f }, { 0, 0, 0.8f }, { 2, 1, 0.2f } };
    PianoKeyboard keyboard;
    for (const auto& row : rows)
    {
        keyboard.setSize (100, row.height);
        EXPECT_NEAR (keyboard.velocityAt (row.y), row.velocity, 1.0e-5f) << row.height << " " << row.y;
    }

    keyboard.setSize (664, 96);
    KeyboardLog log (keyboard);
    MouseDriver mouse { keyboard };
    mouse.click ({ 10.0f, 95.0f });
    ASSERT_EQ (log.velocities.size(), 1u);
    EXPECT_NEAR (log.velocities[0], 0.2f, 1.0e-5f);
}

TEST (PianoKeyboard, GlissandoOverBlackKeysAndOverWhiteKeysOnly)
{
    struct Row
    {
        float y;
        juce::StringArray expected;
    };
    // Black keys cover only the upper 0.62 of the height, so the drag at y 20 meets 37 while the
    // one at y 80 passes below it. The old note ends before the next one starts.
    const Row rows[] = {
        { 20.0f, { "on 36", "off 36", "on 37", "off 37", "on 38" } },
        { 80.0f, { "on 36", "off 36", "on 38" } },
    };
    for (const auto& row : rows)
    {
        // Each row needs a new keyboard because the drag ends with 38 still held. No size is set,
        // so the points rely on the constructor's.
        PianoKeyboard keyboard;
        KeyboardLog log (keyboard);
        MouseDriver mouse { keyboard };
        mouse.down ({ 5.0f, row.y });
        for (float x = 6.0f; x <= 70.0f; x += 4.0f)
            mouse.drag ({ x, row.y });
        EXPECT_EQ (log.events, row.expected) << row.y;
        EXPECT_TRUE (keyboard.isNoteActive (38));
        EXPECT_FALSE (keyboard.isNoteActive (36));
    }
}

TEST (PianoKeyboard, DraggingOffReleasesAndBackOnPressesAgain)
{
    PianoKeyboard keyboard;
    KeyboardLog log (keyboard);
    MouseDriver mouse { keyboard };
    mouse.down ({ 10.0f, 80.0f });
    // y 120 is below the keys and ends the note; the second move outside has nothing left to end.
    // Of the two releases further down, only the first finds a note.
    mouse.drag ({ 10.0f, 120.0f });
    mouse.drag ({ 10.0f, 130.0f });
    mouse.drag ({ 10.0f, 80.0f });
    mouse.up ({ 10.0f, 80.0f });
    mouse.up ({ 10.0f, 80.0f });
    EXPECT_EQ (log.events, juce::StringArray ({ "on 36", "off 36", "on 36", "off 36" }));
    EXPECT_EQ (keyboard.getPressedNote(), -1);
}

TEST (PianoKeyboard, RangeScaleAndOwnerLitKeys)
{
    PianoKeyboard keyboard;
    // Ranges are cut to the MIDI notes 0 to 127: from 120 there is room for 120..127, so 24 keys
    // become 8.
    keyboard.setKeyRange (120, 24);
    EXPECT_EQ (keyboard.getLowestNote(), 120);
    EXPECT_EQ (keyboard.getKeyCount(), 8);
    keyboard.setKeyRange (-5, 0);
    EXPECT_EQ (keyboard.getLowestNote(), 0);
    EXPECT_EQ (keyboard.getKeyCount(), 1);

    // A held key that leaves the range is dropped without a report.
    keyboard.setKeyRange (36, 24);
    KeyboardLog log (keyboard);
    MouseDriver mouse { keyboard };
    mouse.down ({ 10.0f, 80.0f });
    // The new range is 60..71, so the press on 36 is forgotten. An owner that changes the range
    // during a press has to end that note itself.
    keyboard.setKeyRange (60, 12);
    EXPECT_EQ (keyboard.getPressedNote(), -1);
    EXPECT_EQ (log.events, juce::StringArray ({ "on 36" }));

    keyboard.setScale (-1, 0x1FFF); // root B; bit 12 is dropped
    EXPECT_TRUE (keyboard.isInScale (59));
    // Bit n of the mask means n semitones above the root: 0b101 on root 0 holds steps 0 and 2, so
    // 62 (62 % 12 = 2) is in and 61 (1) is out.
    keyboard.setScale (0, 0b101);
    EXPECT_TRUE (keyboard.isInScale (62));
    EXPECT_FALSE (keyboard.isInScale (61));

    // Lighting an already lit key restarts no afterglow; a key that goes dark keeps a fading glow.
    keyboard.clearNotes();
    keyboard.setNoteActive (64, true);
    keyboard.fadeTick();
    keyboard.setNoteActive (64, true);
    EXPECT_NEAR (keyboard.getFade (64), 0.88f, 1.0e-5f);
    keyboard.setNoteActive (64, false);
    EXPECT_GT (keyboard.getFade (64), 0.0f);
    // The glow has to reach exactly 0, not a small remainder, before isFading turns false. The
    // clearNotes call above left key 64 as the only one that can still glow.
    for (int i = 0; i < 8; ++i)
        keyboard.fadeTick();
    EXPECT_FALSE (keyboard.isFading());
    EXPECT_EQ (keyboard.getFade (64), 0.0f);
    keyboard.setNoteActive (128, true);
    keyboard.setNoteLatched (-1, true);
}

TEST (PianoKeyboard, ClearNotesWhileHeldSendsNothingAndTheReleaseNothingEither)
{
    PianoKeyboard keyboard;
    KeyboardLog log (keyboard);
    MouseDriver mouse { keyboard };
    mouse.down ({ 10.0f, 80.0f });
    keyboard.setNoteLatched (40, true);
    // Clearing drops the held key, the latched one and any glow at once. The owner gets no "off"
    // for 36, now or on the release, and has to silence it itself.
    keyboard.clearNotes();
    EXPECT_FALSE (keyboard.isNoteLatched (40));
    EXPECT_FALSE (keyboard.isFading());
    mouse.up ({ 10.0f, 80.0f });
    EXPECT_EQ (log.events, juce::StringArray ({ "on 36" }));
}

TEST (PianoKeyboard, PaintsLitKeysAndSurvivesTinySizes)
{
    PianoKeyboard keyboard;
    keyboard.setNoteActive (36, true);
    const auto image = quarlow::test::paintImage (664, 96, [&] (juce::Graphics& g) { keyboard.paint (g); });
    EXPECT_TRUE (quarlow::test::coloursNear (image.getPixelAt (20, 50), tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentPrimary), 2));
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 2) })
    {
        keyboard.setSize (size.x, size.y);
        if (size.x == 0)
        {
            EXPECT_EQ (keyboard.noteAt ({ 0.0f, 0.0f }), -1);
        }
        quarlow::test::paintImage (juce::jmax (1, size.x), juce::jmax (1, size.y), [&] (juce::Graphics& g) { keyboard.paint (g); });
    }
}

// Records a control's gesture reports.
struct ControlLog
{
    explicit ControlLog (PerformanceControl& control)
    {
        control.onGestureStart = [this] { events.add ("start"); };
        control.onValueChange = [this] (float v) { events.add (juce::String (v, 3)); };
        control.onGestureEnd = [this] { events.add ("end"); };
    }
    juce::StringArray events;
};

TEST (PerformanceControls, ValueFromTheHeightOfThePointer)
{
    struct Row
    {
        int which; // 0 slider, 1 wheel, 2 pad
        int height, y;
        float value;
    };
    // Slider and pad run from 1 at the top to 0 on the last row: y 19 of 96 gives 1 - 19 / 95 =
    // 0.8. The wheel runs from 1 to -1, so row 48 of 97 is 0. A height of 1 has no span: the
    // slider keeps the 0.3 set below, the wheel gives its centre.
    const Row rows[] = {
        { 0, 96, 0, 1.0f },   { 0, 96, 95, 0.0f }, { 0, 96, 19, 0.8f },   { 0, 96, 200, 0.0f }, { 0, 1, 0, 0.3f },
        { 1, 96, 0, 1.0f },   { 1, 96, 95, -1.0f }, { 1, 97, 48, 0.0f },  { 1, 96, -40, 1.0f }, { 1, 1, 0, 0.0f },
        { 2, 96, 0, 1.0f },   { 2, 96, 95, 0.0f }, { 2, 96, 38, 0.6f },
    };
    PerformanceSlider slider;
    PerformanceWheel wheel;
    PressurePad pad;
    PerformanceControl* controls[] = { &slider, &wheel, &pad };
    for (const auto& row : rows)
    {
        auto& control = *controls[row.which];
        control.setValue (0.3f, false);
        control.setSize (44, row.height);
        EXPECT_NEAR (control.valueAtY (row.y), row.value, 1.0e-5f) << row.which << " " << row.height << " " << row.y;
    }
}

TEST (PerformanceControls, WheelAndPadSpringBackWhileTheSliderHolds)
{
    struct Row
    {
        int which; // 0 slider, 1 wheel, 2 pad
        float pressY, releaseY;
        juce::StringArray expected;
    };
    // Heights of 101 pixels give round values: the press at y 50 is 0 on the wheel and 0.5 on the
    // slider and the pad; y 30 is 0.4 on the wheel and 0.7 on the others. A press at y 10 lies on
    // the value text above the track, where it would mean the maximum: it moves nothing.
    const Row rows[] = {
        { 1, 50.0f, 30.0f, { "start", "0.400", "0.000", "end" } },
        { 1, 50.0f, 50.0f, { "start", "end" } },
        { 0, 50.0f, 30.0f, { "start", "0.500", "0.700", "end" } },
        { 2, 50.0f, 30.0f, { "start", "0.500", "0.700", "0.000", "end" } },
        { 0, 10.0f, 30.0f, {} },
        { 1, 10.0f, 30.0f, {} },
        { 2, 10.0f, 30.0f, {} },
    };
    for (const auto& row : rows)
    {
        PerformanceSlider slider;
        PerformanceWheel wheel;
        PressurePad pad;
        PerformanceControl* controls[] = { &slider, &wheel, &pad };
        auto& control = *controls[row.which];
        control.setSize (44, 101);
        ControlLog log (control);
        MouseDriver mouse { control };
        mouse.down ({ 20.0f, row.pressY });
        // Repeats the press position, so the value is unchanged and no entry may be added.
        mouse.drag ({ 20.0f, row.pressY });
        mouse.drag ({ 20.0f, row.releaseY });
        mouse.up ({ 20.0f, row.releaseY });

        const auto& expected = row.expected;
        EXPECT_EQ (log.events, expected) << row.which << " " << row.pressY << " " << row.releaseY;
        EXPECT_FALSE (control.isDragging());
    }
}

TEST (PerformanceControls, KeysDoubleClicksAndSilentSets)
{
    PerformanceSlider slider;
    ControlLog log (slider);
    slider.setValue (0.85f, false);
    EXPECT_TRUE (log.events.isEmpty());
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey))); // at 1.0: nothing, still handled
    EXPECT_EQ (log.events, juce::StringArray ({ "0.900", "0.950", "1.000" }));
    // Space returns the slider to 0. A key it has no use for gives false, which lets JUCE offer it
    // to other components.
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (slider.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (slider.getValue(), 0.0f);

    slider.setValue (0.5f, true);
    slider.mouseDoubleClick (quarlow::test::mouseEventAt (slider, { 5.0f, 5.0f }));
    EXPECT_EQ (slider.getValue(), 0.0f);

    PressurePad pad;
    pad.setValue (0.5f, false);
    pad.mouseDoubleClick (quarlow::test::mouseEventAt (pad, { 5.0f, 5.0f }));
    EXPECT_EQ (pad.getValue(), 0.5f);

    PerformanceWheel wheel;
    ControlLog wheelLog (wheel);
    EXPECT_TRUE (wheel.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (wheel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // 5 is clamped and reported as 1. NaN is dropped without a report and leaves the value at 1,
    // hence the +100 below.
    wheel.setValue (5.0f, true);
    wheel.setValue (std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ (wheelLog.events, juce::StringArray ({ "-0.050", "0.000", "1.000" }));
    EXPECT_EQ (wheel.valueText(), "+100");
    // This rounds to 0 percent and must show no minus sign.
    wheel.setValue (-0.004f, false);
    EXPECT_EQ (wheel.valueText(), "0");
    wheel.setValue (-0.25f, false);
    EXPECT_EQ (wheel.valueText(), "-25");
    wheel.setValue (-0.5f, false);
    wheel.setValueFormatter ([] (float v) { return juce::String (v, 1) + " st"; });
    EXPECT_EQ (wheel.valueText(), "-0.5 st");
}

TEST (PerformanceControls, PaintAtEverySizeWithoutFault)
{
    PerformanceSlider slider;
    PerformanceWheel wheel;
    PressurePad pad;
    for (PerformanceControl* control : { (PerformanceControl*) &slider, (PerformanceControl*) &wheel, (PerformanceControl*) &pad })
        for (auto size : { juce::Point<int> (1, 1), juce::Point<int> (20, 30), juce::Point<int> (44, 96) })
        {
            control->setSize (size.x, size.y);
            control->setValue (0.7f, false);
            const auto image = quarlow::test::paintImage (size.x, size.y, [&] (juce::Graphics& g) { control->paint (g); });
            EXPECT_FALSE (quarlow::test::isBlank (image));
        }
}
} // namespace
