/*
 * Exercises the layout and input widgets against real parameters, mostly without a window. Sizes
 * are compared with exact pixel rectangles, so the tests fix where rounding remainders go and what
 * happens when space runs out. Input tests put a listener on the parameter and compare the order
 * of gesture and value events. Simulated clicks and changes from other threads arrive through the
 * message queue, so those tests must pump messages before they check the result.
 */
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "support/AllocationGuard.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/FieldBox.h"
#include "tessik/widgets/KnobRow.h"
#include "tessik/widgets/ParameterDrag.h"
#include "tessik/widgets/SectionTitle.h"
#include "tessik/widgets/SegmentedControl.h"
#include "tessik/widgets/Toggle.h"

#include <cmath>
#include <thread>

namespace
{
using namespace tessik::widgets;
using quarlow::test::pumpMessagesUntil;

juce::AudioParameterChoice& choiceParameter (quarlow::test::TreeHolder& holder, const char* id)
{
    // The cast result is dereferenced unchecked, so the id must name a choice parameter of this
    // tree. The reference points into the holder, which has to outlive whatever uses it.
    return *dynamic_cast<juce::AudioParameterChoice*> (holder.tree.getParameter (id));
}

// Counts the gestures and value writes that a parameter reports.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // Registers for the lifetime of the log, so declare the log after its parameter: it is then
    // destroyed first and can still remove itself. Writes made before this point are not recorded.
    explicit GestureLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureLog() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { events.add ("set"); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }
    juce::AudioProcessorParameter& parameter;
    juce::StringArray events;
};

int expectedCellWidth (const juce::String& caption)
{
    // Mirrors the sizing rule of the cell: the upper-case caption's width rounded up, plus 24, but
    // never under 44. Measuring the caption as typed would give a different width for most fonts.
    return juce::jmax (44, (int) std::ceil (tessik::type::font (2).getStringWidthFloat (caption.toUpperCase())) + 24);
}

TEST (SegmentCell, SizesToItsUpperCaseCaption)
{
    SegmentCell rate ("rate");
    EXPECT_EQ (rate.preferredWidth(), expectedCellWidth ("RATE"));
    EXPECT_EQ (rate.getHeight(), 44);
    // One letter plus 24 stays below the minimum, so the cell falls back to 44.
    EXPECT_EQ (SegmentCell ("x").preferredWidth(), 44);
    EXPECT_GT (SegmentCell ("a much longer caption").getWidth(), 44);

    // Disabled: the veil and no focus ring (checked by the ring's colour being absent).
    SegmentCell cell ("sync");
    cell.setSize (80, 44);
    cell.setEnabled (false);
    const auto image = quarlow::test::paintImage (80, 44, [&] (juce::Graphics& g) { cell.paintButton (g, false, false); });
    EXPECT_FALSE (quarlow::test::containsColour (image, tessik::theme::activeTheme().colour (tessik::theme::ColourRole::borderFocus), 2));
}

TEST (SpacingToken, Pixels)
{
    // Tokens 6 and 7 repeat the sizes of 2 and 3, and a token outside 1 to 7 means no spacing.
    const std::pair<int, int> rows[] = { { 1, 4 }, { 2, 8 }, { 3, 12 }, { 4, 16 }, { 5, 24 }, { 6, 8 }, { 7, 12 }, { 0, 0 }, { 8, 0 }, { -1, 0 } };
    for (auto [token, pixels] : rows)
        EXPECT_EQ (spacingPixels (token), pixels) << token;
}

TEST (SegmentedControl, SizesCellsAndGaps)
{
    quarlow::test::TreeHolder holder;
    SegmentedControl control (choiceParameter (holder, "mode"), { "Saw", "Square", "Pulse" });
    const int sum = expectedCellWidth ("Saw") + expectedCellWidth ("Square") + expectedCellWidth ("Pulse");
    EXPECT_EQ (control.getWidth(), sum);
    EXPECT_EQ (control.getHeight(), 44);
    // Token 2 is 8 pixels, and three cells have two gaps between them, hence 16 more. Token 6
    // below is also 8 pixels, so the width must not change.
    control.setGap (2);
    EXPECT_EQ (control.getWidth(), sum + 16);
    control.setGap (6);
    EXPECT_EQ (control.getWidth(), sum + 16);
    control.setGap (0);
    EXPECT_EQ (control.getWidth(), sum);

    // 100 pixels over three cells is 33 with 1 left over, which goes to the first cell: 34, 33,
    // 33. The last cell therefore starts at 67 and ends exactly at 100.
    control.setSize (100, 44);
    EXPECT_EQ (control.getCell (0)->getWidth(), 34);
    EXPECT_EQ (control.getCell (1)->getWidth(), 33);
    EXPECT_EQ (control.getCell (2)->getBounds(), juce::Rectangle<int> (67, 0, 33, 44));
    control.setGap (1); // 4 pixels: 92 left for three cells
    // Has to follow setGap, which resizes the control to its preferred width. The 92 pixels split
    // into 31, 31 and 30, and with gaps of 4 the cells start at 0, 35 and 70.
    control.setSize (100, 44);
    EXPECT_EQ (control.getCell (1)->getBounds(), juce::Rectangle<int> (35, 0, 31, 44));
    EXPECT_EQ (control.getCell (2)->getBounds(), juce::Rectangle<int> (70, 0, 30, 44));
}

TEST (SegmentedControl, ClicksWriteTheParameterOnceAndTheCellsFollowIt)
{
    quarlow::test::TreeHolder holder;
    auto& parameter = choiceParameter (holder, "mode");
    SegmentedControl control (parameter, { "Saw", "Square", "Pulse", "Sine" });
    SegmentedControl other (choiceParameter (holder, "shape"), { "a", "b", "c", "d" });
    EXPECT_NE (control.getCell (0)->getRadioGroupId(), other.getCell (0)->getRadioGroupId());
    // The cells take their first state from the parameters, before any click or change is
    // delivered.
    EXPECT_TRUE (control.getCell (0)->getToggleState());
    EXPECT_TRUE (other.getCell (2)->getToggleState());

    juce::Array<int> changes;
    control.onChange = [&] (int index) { changes.add (index); };
    GestureLog log (parameter);

    // Clicking the cell that is already selected must not open a gesture, write the value or call
    // onChange. triggerClick is asynchronous, so without catching up the empty lists would prove
    // nothing.
    control.getCell (0)->triggerClick();
    quarlow::test::catchUp();
    EXPECT_TRUE (log.events.isEmpty());
    EXPECT_TRUE (changes.isEmpty());

    control.getCell (2)->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! changes.isEmpty(); }));
    // The host needs the write enclosed by begin and end to record it as one user action. Exactly
    // one "set" also shows that the cells' following of the parameter does not write it back.
    EXPECT_EQ (log.events, juce::StringArray ({ "begin", "set", "end" }));
    EXPECT_EQ (changes, juce::Array<int> ({ 2 }));
    EXPECT_EQ (parameter.getIndex(), 2);

    // A change from another thread (host automation) reaches the cells on the message thread.
    std::thread automation ([&] { parameter.setValueNotifyingHost (parameter.convertTo0to1 (3.0f)); });
    // After the join the value is set, but the cells may still show the old choice, so their state
    // has to be waited for.
    automation.join();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return control.getCell (3)->getToggleState(); }));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (control.getCell (i)->getToggleState()) << i;
}

TEST (SegmentedControl, AParameterChangeOnTheAudioThreadNeitherAllocatesNorOutlivesTheControl)
{
    juce::AudioParameterChoice parameter (juce::ParameterID { "free", 1 }, "Free", juce::StringArray { "A", "B", "C" }, 0);
    auto control = std::make_unique<SegmentedControl> (parameter, juce::StringArray { "A", "B", "C" });
    {
        // The guard's scope covers just the writes. Building the control before it and pumping
        // messages after it may allocate freely.
        quarlow::test::AllocationGuard guard;
        // The index cycles through 0, 1 and 2, so successive writes differ and really notify the
        // control.
        for (int i = 0; i < 100; ++i)
            parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) (i % 3)));
        EXPECT_EQ (guard.allocations(), 0u);
    }
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (1.0f));
    // Destroying the control here leaves an update pending that must not reach it when the queue
    // runs next.
    control.reset(); // with the change still undelivered
    quarlow::test::catchUp();
    // A control still registered as a listener would be called after its destruction by this
    // write.
    parameter.setValueNotifyingHost (0.0f);
    quarlow::test::catchUp();
}

TEST (SegmentedControl, AChoiceOfNoProcessorIsWrittenWithoutAGesture)
{
    // A display-only choice: no host to tell, and the framework asserts on a gesture without one.
    juce::AudioParameterChoice parameter (juce::ParameterID { "display", 1 }, "Display", juce::StringArray { "A", "B" }, 0);
    SegmentedControl control (parameter, { "A", "B" });
    juce::Array<int> changes;
    control.onChange = [&] (int index) { changes.add (index); };
    GestureLog log (parameter);
    control.getCell (1)->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! changes.isEmpty(); }));
    // Compare with the three events of a parameter that belongs to a processor: the write stays,
    // and the gesture around it is left out.
    EXPECT_EQ (log.events, juce::StringArray ({ "set" }));
    EXPECT_EQ (parameter.getIndex(), 1);
}

TEST (Toggle, FollowsItsParameterAndDimsWhenDisabled)
{
    quarlow::test::TreeHolder holder;
    Toggle toggle ("Legato");
    toggle.setSize (120, 32);
    toggle.attachToParameter (holder.tree, "a");
    toggle.attachToParameter (holder.tree, "b"); // replaces the first binding
    toggle.triggerClick();
    pumpMessagesUntil ([&] { return toggle.getToggleState(); });
    // Had the first binding survived, the click would have moved both parameters.
    EXPECT_EQ (holder.param ("b").getValue(), 1.0f);
    EXPECT_EQ (holder.param ("a").getValue(), 0.0f);

    const auto enabled = quarlow::test::paintImage (120, 32, [&] (juce::Graphics& g) { toggle.paintButton (g, false, false); });
    toggle.setEnabled (false);
    const auto disabled = quarlow::test::paintImage (120, 32, [&] (juce::Graphics& g) { toggle.paintButton (g, false, false); });
    // The lamp's centre: full alpha when enabled, 35 % when disabled.
    EXPECT_EQ (enabled.getPixelAt (12, 16).getAlpha(), 255);
    // 35 % of 255 is 89.25, and the tolerance of 2 absorbs rounding in the blend.
    EXPECT_NEAR (disabled.getPixelAt (12, 16).getAlpha(), 89, 2);
}

TEST (FieldBox, LaysOutLabelAndContent)
{
    struct Row
    {
        bool compact;
        int width, height;
        juce::Rectangle<int> label, content;
    };
    // Compact puts a 24 pixel label at the top and gives the content the full width, up to 48
    // high: 60 - 24 = 36, while 200 is capped at 48. Otherwise the label starts at 32 and the
    // content is inset by 12 on both sides, 100 - 24 = 76. In the last row only 8 pixels remain
    // for the label, and the content size stops at 0 instead of turning negative.
    const Row rows[] = {
        { true, 100, 60, { 0, 0, 100, 24 }, { 0, 24, 100, 36 } },
        { true, 100, 200, { 0, 0, 100, 24 }, { 0, 24, 100, 48 } },
        { false, 100, 200, { 0, 32, 100, 24 }, { 12, 56, 76, 48 } },
        { false, 20, 40, { 0, 32, 20, 8 }, { 12, 40, 0, 0 } },
    };
    juce::Component content;
    FieldBox box ("Glide");
    box.setContent (&content);
    // The same box goes through every row, so a change of mode or size must lay it out again
    // completely.
    for (const auto& row : rows)
    {
        box.setCompact (row.compact);
        box.setSize (row.width, row.height);
        EXPECT_EQ (box.labelArea(), row.label) << row.compact << " " << row.height;
        EXPECT_EQ (content.getBounds(), row.content) << row.compact << " " << row.height;
    }

    juce::Component replacement;
    // New content takes the place of the old, which is detached from the box but not deleted, as
    // it belongs to the caller.
    box.setContent (&replacement);
    EXPECT_EQ (content.getParentComponent(), nullptr);
    EXPECT_EQ (replacement.getParentComponent(), &box);
}

TEST (SectionTitle, IsAMutedHeaderThatLetsClicksThrough)
{
    SectionTitle title ("Filter");
    EXPECT_EQ (title.getTextStyle(), 2);
    EXPECT_EQ (title.getTitleText(), "Filter");
    // Both flags start as true, so the false values below must have been written by the call.
    bool self = true, children = true;
    title.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (KnobRow, SpacesKnobsEvenly)
{
    juce::Component knobs[10];
    std::vector<juce::Component*> pointers;
    for (auto& k : knobs)
        pointers.push_back (&k);

    KnobRow row (0);
    row.setSize (300, 120);
    // A knob is at most 44 wide and centred in its slot: (66 - 44) / 2 = 11, so the second one is
    // at 78 + 11 = 89.
    row.setKnobs ({ &knobs[0], &knobs[1], &knobs[2], &knobs[3] });
    // base (300 - 36) / 4 = 66: slots at 0, 78, 156, 234 (the last takes the remaining 66).
    EXPECT_EQ (knobs[0].getBounds(), juce::Rectangle<int> (11, 8, 44, 104));
    EXPECT_EQ (knobs[1].getBounds(), juce::Rectangle<int> (89, 8, 44, 104));
    EXPECT_EQ (knobs[3].getBounds(), juce::Rectangle<int> (245, 8, 44, 104));

    // A null entry keeps its slot empty. Three slots of (300 - 24) / 3 = 92 put the third at 2 *
    // (92 + 12) = 208, as if the middle knob were there. Knob 1 is missing from the new list and
    // so leaves the row.
    row.setKnobs ({ &knobs[0], nullptr, &knobs[2] });
    EXPECT_EQ (knobs[1].getParentComponent(), nullptr);
    EXPECT_EQ (knobs[2].getBounds().getX(), 208 + (92 - 44) / 2);

    // Ten knobs are offered and the row keeps the first eight. The surplus ones must not become
    // children.
    row.setKnobs (pointers);
    EXPECT_EQ (row.getCount(), 8);
    EXPECT_EQ (knobs[8].getParentComponent(), nullptr);

    KnobRow narrow (3);
    narrow.setSize (50, 60);
    narrow.setKnobs ({ &knobs[0], &knobs[1] });
    // Two slots of (50 - 12) / 2 = 19 are narrower than 44, so the knobs shrink to the slot rather
    // than overlap.
    EXPECT_EQ (knobs[0].getBounds(), juce::Rectangle<int> (0, 0, 19, 60));
    EXPECT_EQ (knobs[1].getBounds(), juce::Rectangle<int> (31, 0, 19, 60));
}

TEST (ParameterDrag, MovesTheParameterInsideOneGesture)
{
    struct Row
    {
        int horizontal;
        double pixelsPerUnit;
        juce::Point<int> to;
        float expected;
    };
    // Dragging up or right raises the value by distance over pixels per unit: 0.5 + 50 / 200 =
    // 0.75. A horizontal drag ignores the vertical -500, giving 0.5 + 30 / 100 = 0.8. A zero or
    // negative scale must not divide by zero or reverse the direction: one pixel then reaches the
    // end of the range, where the value is clamped.
    const Row rows[] = {
        { 0, 200.0, { 0, -50 }, 0.75f }, { 0, 200.0, { 0, 50 }, 0.25f },   { 1, 100.0, { 30, -500 }, 0.8f },
        { 0, 0.0, { 0, -1 }, 1.0f },      { 0, -5.0, { 0, 1 }, 0.0f },       { 1, 400.0, { -100, 0 }, 0.25f },
    };
    for (const auto& row : rows)
    {
        quarlow::test::TreeHolder holder;
        auto& parameter = holder.param ("a");
        // Set before the log is attached, so this write does not appear among the expected events.
        parameter.setValueNotifyingHost (0.5f);
        GestureLog log (parameter);

        ParameterDrag drag;
        drag.parameter = &parameter;
        drag.horizontal = row.horizontal;
        drag.setPixelsPerUnit (row.pixelsPerUnit);
        drag.begin ({ 0, 0 });
        drag.drag (row.to);
        drag.end();
        // The repeated end must do nothing, since a second "end" without a "begin" would unbalance
        // the host's gestures.
        drag.end();
        EXPECT_NEAR (parameter.getValue(), row.expected, 1.0e-6f) << row.horizontal << " " << row.pixelsPerUnit;
        EXPECT_EQ (log.events, juce::StringArray ({ "begin", "set", "end" }));
    }

    // Without a parameter the whole sequence is allowed and never becomes active.
    ParameterDrag none;
    none.begin ({ 1, 1 });
    none.drag ({ 5, 5 });
    none.end();
    EXPECT_FALSE (none.active);
}
} // namespace
