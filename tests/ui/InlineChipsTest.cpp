/*
 * Tests the small label-and-value chips at two levels. Painting is checked by rendering a paint
 * spec into an image and comparing pixels, which needs no live control. The slider and the toggle
 * are then driven with pointer and key input while bound to a processor's parameter, and the value
 * and the number of begin and end gestures are compared. Several results arrive through the
 * message queue, so those tests pump messages before they look.
 */
#include "ValueControlTestSupport.h"
#include "tessik/widgets/ChipPainting.h"
#include "tessik/widgets/InlineChipReadout.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/InlineChipToggle.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::ControlsProcessor;
using quarlow::test::GestureCounter;
using quarlow::test::Pointer;

// Paints a chip that fills the whole image, so two specs can be compared pixel by pixel without
// building a component.
juce::Image paintSpec (int w, int h, const ChipPaintSpec& spec)
{
    return quarlow::test::paintImage (w, h, [&] (juce::Graphics& g) { paintChip (g, { 0, 0, w, h }, spec); });
}

TEST (InlineChips, ReadoutPassesClicksThroughAndDrawsOnlyText)
{
    juce::Component parent;
    parent.setSize (200, 40);
    parent.setVisible (true);
    InlineChipReadout readout ("CPU");
    parent.addAndMakeVisible (readout);
    readout.setBounds (parent.getLocalBounds());
    // The readout covers the parent completely, so finding the parent here proves that the readout
    // lets the pointer through.
    EXPECT_EQ (parent.getComponentAt (50, 20), &parent);

    readout.setValueText ("12%");
    readout.setValueColour (juce::Colours::red);
    const auto image = quarlow::test::paintComponent (readout);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0); // no surface
    EXPECT_TRUE (quarlow::test::containsColour (image, juce::Colours::red, 40));
    const auto ink = quarlow::test::inkBounds (image);
    EXPECT_GT (ink.getRight(), 150); // the value sits at the right, 8 pixels in
    EXPECT_LE (ink.getRight(), 192);
}

// The value is dropped when less than 48 pixels remain for it. The roomy width leaves 48 + 4 = 52
// after the label and its gap, the tight one 47 - 4 = 43, so both stay 4 pixels or more clear of
// the limit and rounding of the label's width cannot tip them.
TEST (InlineChips, ToggleShowsOnOffOnlyWithRoomForIt)
{
    auto spec = [] (const juce::String& value)
    {
        ChipPaintSpec s;
        s.label = "Legato";
        s.valueText = value;
        s.kind = 1;
        return s;
    };
    const int labelWidth = (int) std::ceil (tessik::type::font (14).getStringWidthFloat ("LEGATO"));
    // Text area = width - 16 - 26; after the label and its gap at least 48 must remain.
    const int roomy = labelWidth + 8 + 48 + 16 + 26 + 4;
    const int tight = labelWidth + 8 + 47 + 16 + 26 - 4;
    // An empty value is the reference: a picture equal to it means that "ON" was left out, and a
    // different one that it was drawn.
    EXPECT_FALSE (quarlow::test::imagesEqual (paintSpec (roomy, 30, spec ("ON")), paintSpec (roomy, 30, spec (""))));
    EXPECT_TRUE (quarlow::test::imagesEqual (paintSpec (tight, 30, spec ("ON")), paintSpec (tight, 30, spec (""))));
}

TEST (InlineChips, SwitchKnobMovesWithTheState)
{
    auto knobBrightness = [] (bool on, float dx)
    {
        const auto image = quarlow::test::paintImage (100, 30, [&] (juce::Graphics& g)
                                                      { paintChipSwitch (g, { 0, 0, 100, 30 }, juce::Colours::green, juce::Colours::grey, on, false, true); });
        // Despite its name the lambda returns alpha. That is enough, because the image starts
        // transparent and the knob is more opaque than the track.
        return image.getPixelAt (juce::roundToInt (74.0f + dx), 15).getAlpha();
    };
    // Track left edge 74: the knob centre is at +5 when off and +15 when on.
    EXPECT_GT (knobBrightness (false, 5.0f), knobBrightness (false, 15.0f));
    EXPECT_GT (knobBrightness (true, 15.0f), 200);
}

TEST (InlineChips, SliderTypedEntryNeedsAParameterAndEveryWriteIsAGesture)
{
    // A chip with no parameter has nothing for typed text to go to, so a double-click must not
    // open an editor.
    InlineChipSlider loose ("Glide");
    Pointer (loose).doubleClick ({ 10, 10 });
    EXPECT_EQ (loose.getInlineEditor(), nullptr);
    loose.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (loose.paintSpec().valueText, "0.50");
    loose.setValueFormatter ([] (double v) { return juce::String (v * 1000.0, 0) + " ms"; });
    EXPECT_EQ (loose.paintSpec().valueText, "500 ms");
    // Clearing the formatter must bring back the default two decimals rather than leave an empty
    // or stale text.
    loose.setValueFormatter (nullptr);
    EXPECT_EQ (loose.paintSpec().valueText, "0.50");
    EXPECT_EQ (loose.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_TRUE (loose.getVelocityBasedMode());
    EXPECT_DOUBLE_EQ (loose.getVelocitySensitivity(), 0.25);

    // Returns an action for the table below: open the editor by double-click, check its look,
    // type, press Return. The editor must be gone after the messages are delivered, whether or not
    // the text could be read.
    auto typeText = [] (const char* text)
    {
        return [text] (InlineChipSlider& chip, Pointer& pointer)
        {
            pointer.doubleClick ({ 20, 12 });
            auto* editor = chip.getInlineEditor();
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getJustificationType(), juce::Justification::centredRight);
            EXPECT_EQ (editor->getBounds(), chip.getLocalBounds());
            EXPECT_EQ (editor->getLeftIndent(), 8);
            EXPECT_EQ (editor->getBorder(), juce::BorderSize<int> (1, 8, 1, 8));
            editor->setText (text, false);
            quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
            quarlow::test::deliverEditorMessages();
            EXPECT_EQ (chip.getInlineEditor(), nullptr);
        };
    };
    // The third column is the expected value and the fourth the number of gestures. Text over the
    // maximum is clamped and is still one edit, while "fast" cannot be read, so the value stays at
    // the initial 0.6 and the host must see no gesture at all.
    const quarlow::test::EditRow<InlineChipSlider> rows[] = {
        { "typed", typeText ("0.75"), 0.75f, 1 },
        { "typed out of range", typeText ("150%"), 1.0f, 1 },
        { "typed letters", typeText ("fast"), 0.6f, 0 },
        { "drag", [] (InlineChipSlider&, Pointer& p) { p.down ({ 20, 12 }); p.drag ({ 20, 2 }); p.up ({ 20, 2 }); }, -1.0f, 1 },
        { "alt-click", [] (InlineChipSlider&, Pointer& p) { p.down ({ 20, 12 }, Pointer::alt()); p.up ({ 20, 12 }, Pointer::alt()); }, 0.25f, 1 },
        { "arrow key", [] (InlineChipSlider& c, Pointer&) { c.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); }, -1.0f, 1 },
    };
    quarlow::test::expectEditsSeenByHost (
        rows,
        []
        {
            auto chip = std::make_unique<InlineChipSlider> ("Amount");
            chip->setSize (120, 24);
            return chip;
        },
        "amount", 0.6, 1e-5f,
        [] (InlineChipSlider& chip, ControlsProcessor& processor)
        {
            // An unknown parameter id must not undo the binding that is already there.
            chip.attachToParameter (processor.tree, "missing"); // ignored
            ASSERT_TRUE (chip.isAttached());
        });
}

// A host that saw a gesture begin has to see it end, even when the pointer is never released. The
// drag is cut short once by destroying the slider and once by attaching it to something else.
TEST (InlineChips, ADragCutShortByTheSliderGoingOrBindingElsewhereEndsItsGesture)
{
    using quarlow::test::CutShort;
    const auto make = []
    {
        auto chip = std::make_unique<InlineChipSlider> ("Glide");
        chip->setSize (120, 24);
        return chip;
    };
    for (const auto how : { CutShort::byGoing, CutShort::byBindingElsewhere })
        quarlow::test::expectACutShortDragEndsItsGesture<InlineChipSlider> (make, how, { 20, 12 }, { 20, 2 });
}

TEST (InlineChips, RebindingASliderLeavesTheParameterItLeavesAlone)
{
    quarlow::test::expectRebindingLeavesTheOldParameterAlone<InlineChipSlider> ([] { return std::make_unique<InlineChipSlider> ("Glide"); });
}

TEST (InlineChips, UnboundSliderHandsDoubleClicksToItsReturnValue)
{
    // A chip without a parameter (a panel's own setting) resets on double-click or Alt-click.
    InlineChipSlider chip ("Brightness");
    chip.setBounds (0, 0, 120, 24);
    chip.setRange (-0.1, 0.1);
    chip.setDoubleClickReturnValue (true, 0.0);
    int changes = 0;
    chip.onValueChange = [&changes] { ++changes; };

    // Set without notification, so the single change counted below comes from the double-click
    // alone.
    chip.setValue (0.08, juce::dontSendNotification);
    Pointer (chip).doubleClick ({ 20, 12 });
    EXPECT_DOUBLE_EQ (chip.getValue(), 0.0);
    EXPECT_EQ (changes, 1);
    // The double-click is spent on the reset; no text editor may open as well.
    EXPECT_EQ (chip.getInlineEditor(), nullptr);

    chip.setValue (-0.05, juce::dontSendNotification);
    Pointer (chip).click ({ 20, 12 }, juce::ModifierKeys::altModifier);
    EXPECT_DOUBLE_EQ (chip.getValue(), 0.0);

    // Without a return value a double-click changes nothing.
    InlineChipSlider plain ("Plain");
    plain.setRange (0.0, 1.0);
    plain.setValue (0.4, juce::dontSendNotification);
    Pointer (plain).doubleClick ({ 10, 10 });
    EXPECT_DOUBLE_EQ (plain.getValue(), 0.4);
}

TEST (InlineChips, ToggleFollowsItsParameterAndClicksAreGestures)
{
    ControlsProcessor processor;
    InlineChipToggle toggle ("Legato");
    EXPECT_EQ (toggle.getName(), "Legato");
    EXPECT_EQ (toggle.getTitle(), "Legato");
    EXPECT_TRUE (toggle.getClickingTogglesState());
    toggle.attachToParameter (processor.tree, "legato");
    // Counting starts after the toggle is attached, so the one begin and one end expected below
    // belong to the click.
    GestureCounter counter (processor.param ("legato"));

    EXPECT_EQ (toggle.paintSpec (false, false).valueText, "OFF");
    toggle.triggerClick();
    // triggerClick posts its work as a message, so the state cannot be read straight after the
    // call.
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return toggle.getToggleState(); }));
    EXPECT_GT (processor.plain ("legato"), 0.5f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    // A change sent outside a begin and end pair could be missed by a host that is recording
    // automation.
    EXPECT_EQ (counter.changesOutsideGesture, 0);
    const auto spec = toggle.paintSpec (true, false);
    EXPECT_EQ (spec.valueText, "ON");
    EXPECT_TRUE (spec.on);
    EXPECT_TRUE (spec.hovered);
    EXPECT_EQ (spec.kind, 1);
}

// Each variant differs from the plain chip in one field, so a difference in the image can be put
// down to that field. The hover check compares just a 12 by 6 patch, which keeps a general change
// of the surface elsewhere from passing as the ticks.
TEST (InlineChips, ValueChipDecorationsFollowStyleAndState)
{
    ChipPaintSpec plain;
    plain.valueText = "1.0";
    ChipPaintSpec hovered = plain;
    hovered.hovered = true;
    ChipPaintSpec inset = plain;
    inset.chipStyle = 1;
    ChipPaintSpec textOnly = plain;
    textOnly.drawSurface = false;

    const auto a = paintSpec (120, 28, plain), b = paintSpec (120, 28, hovered), c = paintSpec (120, 28, inset);
    // Hover adds the three ticks near the right edge.
    EXPECT_FALSE (quarlow::test::imagesEqual (a.getClippedImage ({ 104, 18, 12, 6 }), b.getClippedImage ({ 104, 18, 12, 6 })));
    EXPECT_FALSE (quarlow::test::imagesEqual (a, c));
    // With the surface turned off the corner must stay fully transparent, so that whatever lies
    // behind the text shows through.
    EXPECT_EQ (paintSpec (120, 28, textOnly).getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_GT (a.getPixelAt (1, 14).getAlpha(), 0);
    EXPECT_TRUE (quarlow::test::isBlank (paintSpec (0, 0, plain).rescaled (1, 1)));
}
// Capitals matter in units, as "ms" and "MS" mean different things. Each row is drawn three times:
// as given, with the label in capitals, which must look the same, and with the value in capitals,
// which must not.
TEST (InlineChips, LabelsAreCapitalsAndValuesKeepTheirUnitsCase)
{
    const auto chip = [] (const juce::String& label, const juce::String& value, int kind)
    {
        ChipPaintSpec s;
        s.label = label;
        s.valueText = value;
        s.kind = kind;
        return paintSpec (200, 28, s);
    };
    struct Case
    {
        const char* label;
        const char* value;
        const char* valueInCapitals;
        int kind;
    };
    // A value chip, a readout: the same label in either case draws the same, a unit does not.
    const Case cases[] = { { "Master", "-8.3 dB", "-8.3 DB", 0 }, { "glide", "0 ms", "0 MS", 0 }, { "Audio", "48 kHz", "48 KHZ", 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto shown = chip (c.label, c.value, c.kind);
        EXPECT_TRUE (quarlow::test::imagesEqual (shown, chip (juce::String (c.label).toUpperCase(), c.value, c.kind)));
        EXPECT_FALSE (quarlow::test::imagesEqual (shown, chip (c.label, c.valueInCapitals, c.kind)));
    }
}
} // namespace
