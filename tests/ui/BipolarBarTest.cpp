/*
 * Drives a bar for values from -1 to 1 with simulated pointer, wheel, key and text input, and
 * checks what it reports, shows and paints. Edits are judged by a log of the bar's three callbacks
 * joined into one string, so the order and number of events count as much as the values. The edit
 * table runs through one loop that builds a fresh bar for each row. Several cases paint first,
 * because a press is matched against the readout as it was last painted.
 */
#include "ValueControlTestSupport.h"
#include "RepaintSpy.h"
#include "tessik/widgets/BipolarBar.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::Pointer;

// Records the callbacks of a bar as "start", "value" and "end".
struct Recorder
{
    juce::StringArray events;
    // The callbacks capture this recorder by pointer, so it must stay where it is for as long as
    // the bar can call them.
    void attach (BipolarBar& bar)
    {
        bar.onGestureStart = [this] { events.add ("start"); };
        // Two decimals keep the expected logs short, but they also hide small moves: 0.333 and
        // 0.33 both read "0.33".
        bar.onValueChange = [this] (float v) { events.add (juce::String (v, 2)); };
        bar.onGestureEnd = [this] { events.add ("end"); };
    }
};

TEST (BipolarBar, PointerPositionMapsOverTheBarWidth)
{
    struct Row
    {
        int barWidth, x;
        float expected;
    };
    // The middle of the bar is 0 and half its width is 1. For width 272, x = 204 gives (204 - 136)
    // / 136 = 0.5, while x = 300 lies past the end and clamps to 1. Width 1 has its middle at 0.5,
    // so x = 0 still reaches -1.
    const Row rows[] = { { 272, 204, 0.5f }, { 272, 0, -1.0f }, { 272, 300, 1.0f }, { 272, 136, 0.0f },
                         { 272, 199, 63.0f / 136.0f }, { 100, 75, 0.5f }, { 1, 0, -1.0f }, { 1, 5, 1.0f } };
    for (const auto& row : rows)
    {
        BipolarBar bar;
        bar.setBarWidth (row.barWidth);
        EXPECT_FLOAT_EQ (bar.valueAt (row.x), row.expected) << row.barWidth << " " << row.x;
    }

    BipolarBar bar;
    // The default width of 328 is the 272 pixel bar, a gap of 8 and the 48 pixel readout box.
    EXPECT_EQ (bar.getWidth(), 328);
    EXPECT_EQ (bar.getHeight(), 44);
    EXPECT_EQ (bar.getTooltip(), "Adjust signed amount.");
    EXPECT_EQ (bar.getTitle(), "Bipolar amount");
    // A width of 0 is raised to 1, which keeps the half width that positions are divided by above
    // zero.
    bar.setBarWidth (0);
    EXPECT_EQ (bar.getBarWidth(), 1);
}

TEST (BipolarBar, ReadoutText)
{
    struct Row
    {
        float value;
        const char* text;
    };
    // The sign follows the rounded percentage, not the value: -0.004 is -0.4%, which rounds to 0
    // and shows without a minus.
    for (auto row : { Row { 0.35f, "+35%" }, Row { -0.2f, "-20%" }, Row { 0.004f, "0%" }, Row { -0.004f, "0%" }, Row { 1.0f, "+100%" } })
        EXPECT_EQ (BipolarBar::readoutText (row.value), row.text);
}

TEST (BipolarBar, EveryEditIsOneGesture)
{
    struct Row
    {
        const char* name;
        float start;
        std::function<void (BipolarBar&, Pointer&)> act;
        const char* events;
    };
    // Builds an action that types into the readout and presses Return; a null text returns the
    // editor's own text untouched. The ASSERT inside leaves only the inner lambda, so the row's
    // event check still runs after it fails.
    auto typeText = [] (const char* text)
    {
        return [text] (BipolarBar& bar, Pointer& pointer)
        {
            // The paint gives the readout its area; without it getReadoutArea() has no place to
            // double-click.
            quarlow::test::paintComponent (bar);
            pointer.doubleClick (bar.getReadoutArea().getCentre().toFloat());
            auto* editor = bar.getInlineEditor();
            ASSERT_NE (editor, nullptr);
            if (text != nullptr)
                editor->setText (text, false);
            quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
            // The editor goes away through the message queue, so the messages must be delivered
            // before it can be expected gone.
            quarlow::test::deliverEditorMessages();
            EXPECT_EQ (bar.getInlineEditor(), nullptr);
        };
    };
    auto key = [] (int code) { return [code] (BipolarBar& b, Pointer&) { EXPECT_TRUE (b.keyPressed (juce::KeyPress (code))); }; };
    // A gesture is reported even when the value cannot move: up at 1.0 logs "start|end" with no
    // value between. Input that is no edit, such as typed letters, logs nothing. Typed numbers are
    // percentages and clamp, so -150 becomes -1.
    const Row rows[] = {
        { "click and drag", 0.0f, [] (BipolarBar&, Pointer& p) { p.down ({ 204, 22 }); p.drag ({ 0, 22 }); p.up ({ 0, 22 }); }, "start|0.50|-1.00|end" },
        { "drag leaving the bar", 0.0f, [] (BipolarBar&, Pointer& p) { p.down ({ 204, 22 }); p.exit(); p.drag ({ 0, 22 }); p.up ({ 0, 22 }); }, "start|0.50|end" },
        { "double-click off the readout", 0.4f, [] (BipolarBar&, Pointer& p) { p.doubleClick ({ 50, 22 }); }, "start|0.00|end" },
        { "up arrow at the top", 1.0f, key (juce::KeyPress::upKey), "start|end" },
        { "left arrow", 0.5f, key (juce::KeyPress::leftKey), "start|0.48|end" },
        { "return", 0.5f, key (juce::KeyPress::returnKey), "start|0.00|end" },
        { "wheel", 0.0f, [] (BipolarBar&, Pointer& p) { p.wheel (0.5f); }, "start|0.05|end" },
        { "reversed wheel", 0.0f, [] (BipolarBar&, Pointer& p) { p.wheel (0.5f, true); }, "start|-0.05|end" },
        { "typed 50", 0.0f, typeText ("50"), "start|0.50|end" },
        { "typed -150", 0.0f, typeText ("-150"), "start|-1.00|end" },
        { "typed letters", 0.0f, typeText ("lots"), "" },
        { "typed with a decimal comma", 0.0f, typeText ("33,3"), "start|0.33|end" },
        // The readout lies where the pointer means +100%: pressing it, as the first click of the
        // double-click that types there does, moves nothing, nor does dragging on from it.
        { "click on the readout", 0.25f, [] (BipolarBar& b, Pointer& p)
          {
              quarlow::test::paintComponent (b);
              p.click (b.getReadoutArea().getCentre().toFloat());
          }, "" },
        { "drag from the readout onto the bar", 0.25f, [] (BipolarBar& b, Pointer& p)
          {
              quarlow::test::paintComponent (b);
              p.down (b.getReadoutArea().getCentre().toFloat());
              p.drag ({ 204, 22 });
              p.up ({ 204, 22 });
          }, "" },
        // Nor before the bar was ever painted, or after a resize gave it a readout that no
        // paint has drawn yet: the readout at (280, 0, 48, 44).
        { "click on the readout never painted", 0.25f, [] (BipolarBar&, Pointer& p) { p.click ({ 304, 22 }); }, "" },
        { "click on the readout of a resized bar", 0.25f, [] (BipolarBar& b, Pointer& p)
          {
              b.setSize (200, 44);
              quarlow::test::paintComponent (b);
              b.setSize (328, 44);
              p.click ({ 304, 22 });
          }, "" },
        { "returned unchanged between two shown steps", 0.333f, typeText (nullptr), "" }, // shows "+33"
    };
    for (const auto& row : rows)
    {
        BipolarBar bar;
        bar.setEditable (true);
        // Set before the recorder is attached, so the log can hold nothing but the action's own
        // events.
        bar.setValue (row.start);
        Recorder recorder;
        recorder.attach (bar);
        Pointer pointer (bar);
        row.act (bar, pointer);
        EXPECT_EQ (recorder.events.joinIntoString ("|"), row.events) << row.name;
    }
}

TEST (BipolarBar, NotEditableIgnoresTheUserButShowsSetValues)
{
    BipolarBar bar;
    Recorder recorder;
    recorder.attach (bar);
    Pointer pointer (bar);
    const auto before = quarlow::test::paintComponent (bar);
    pointer.down ({ 204, 22 });
    pointer.up ({ 204, 22 });
    // This point lies in the readout, where an editable bar would open its inline editor.
    pointer.doubleClick ({ 300, 22 });
    pointer.wheel (1.0f);
    EXPECT_FALSE (bar.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (recorder.events.isEmpty());
    EXPECT_EQ (bar.getInlineEditor(), nullptr);
    EXPECT_FALSE (bar.getWantsKeyboardFocus());

    bar.setValue (3.0f); // clamped, no callback
    EXPECT_FLOAT_EQ (bar.getValue(), 1.0f);
    EXPECT_TRUE (recorder.events.isEmpty());
    // The picture must change although no callback came: a bar closed to the user still shows what
    // the program sets.
    EXPECT_FALSE (quarlow::test::imagesEqual (before, quarlow::test::paintComponent (bar)));

    bar.setEditable (true);
    EXPECT_TRUE (bar.getWantsKeyboardFocus());
    EXPECT_TRUE (bar.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
}

TEST (BipolarBar, BarReadoutAndFillGeometry)
{
    BipolarBar bar;
    bar.setValue (0.5f);
    auto image = quarlow::test::paintComponent (bar);
    EXPECT_EQ (bar.getReadoutArea(), juce::Rectangle<int> (278, -2, 52, 48)); // box (280, 0, 48, 44) grown by 2
    const auto accent = tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentDisplay);
    EXPECT_TRUE (quarlow::test::coloursNear (image.getPixelAt (190, 22), accent, 2));  // 136 .. 204 filled
    EXPECT_FALSE (quarlow::test::coloursNear (image.getPixelAt (80, 22), accent, 20)); // nothing left of the centre
    EXPECT_FALSE (quarlow::test::inkBounds (image.getClippedImage ({ 280, 0, 48, 44 })).isEmpty());

    bar.setShowValueReadout (false);
    image = quarlow::test::paintComponent (bar);
    EXPECT_TRUE (bar.getReadoutArea().isEmpty());
    EXPECT_TRUE (quarlow::test::inkBounds (image.getClippedImage ({ 280, 0, 48, 44 })).isEmpty());

    // A narrow component draws a narrower bar but keeps the mapping; no room for a readout.
    BipolarBar narrow;
    // At 200 pixels the readout box at x = 280 falls outside the component. The value -1 fills
    // from the left end to the centre, so x = 5 must be in the accent colour.
    narrow.setSize (200, 44);
    narrow.setValue (-1.0f);
    image = quarlow::test::paintComponent (narrow);
    EXPECT_TRUE (narrow.getReadoutArea().isEmpty());
    EXPECT_TRUE (quarlow::test::coloursNear (image.getPixelAt (5, 22), accent, 2));
}

TEST (BipolarBar, OnlyAChangedValueAsksForAFrame)
{
    // Rows set their bars on every page tick: an unchanged value must not repaint.
    BipolarBar bar;
    bar.setBounds (0, 0, 120, 16);
    bar.setVisible (true);
    auto& spy = quarlow::test::RepaintSpy::attach (bar);
    // The steps build on each other, so their order matters. 2.0 clamps to 1, which makes the 1.0
    // after it no change; NaN is taken as 0, which makes the 0.0 after it no change either.
    const struct
    {
        float value;
        bool repaints;
    } steps[] = { { 0.5f, true }, { 0.5f, false }, { 2.0f, true }, { 1.0f, false }, { std::nanf (""), true }, { 0.0f, false }, { -0.25f, true } };
    for (const auto& step : steps)
    {
        // Cleared before each step, so requests from an earlier value cannot count for this one.
        spy.reset();
        bar.setValue (step.value);
        EXPECT_EQ (spy.requests > 0, step.repaints) << step.value;
    }
}
} // namespace
