/*
 * Checks the strip of four macro knobs: which parameter each one holds, the name it shows, where
 * it sits and when its value arc appears. Name changes reach the labels through the message loop,
 * so those checks pump messages until the text arrives. The arc is tested by comparing painted
 * images.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/MacroInlineStrip.h"

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::setPlain;

TEST (MacroInlineStrip, LabelsFollowTheMacroNames)
{
    QuarlowAudioProcessor processor;
    MacroInlineStrip strip (processor);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (strip.getKnob (i).getParameterId(), "macro" + juce::String (i + 1) + "Value");
        EXPECT_EQ (strip.getKnob (i).getTooltip().upToFirstOccurrenceOf ("\n", false, false), "Macro " + juce::String (i + 1));
    }

    processor.setMacroName (1, "Growl");
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return strip.getKnob (1).getLabel() == "Growl"; }));
    processor.setMacroName (1, {});
    // Clearing the name brings back the macro's number: index 1 shows as "M2".
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return strip.getKnob (1).getLabel() == "M2"; }));
    EXPECT_EQ (strip.getKnob (0).getLabel().isNotEmpty(), true);

    // Four equal knobs across the inner width, nothing laid out in a strip too small.
    strip.setSize (216, 104);
    // An 8 px margin leaves 200 px, which four 44 px knobs and three 8 px gaps fill exactly.
    EXPECT_EQ (strip.getKnob (0).getBounds(), juce::Rectangle<int> (8, 8, 44, 88));
    EXPECT_EQ (strip.getKnob (3).getRight(), 208);
    strip.setSize (16, 104);
    // At 16 px wide the margins use up everything, so the knobs keep their earlier bounds.
    EXPECT_EQ (strip.getKnob (0).getBounds(), juce::Rectangle<int> (8, 8, 44, 88));
}

TEST (MacroInlineStrip, ArcOnlyAboveTheThreshold)
{
    QuarlowAudioProcessor processor;
    MacroInlineStrip strip (processor);
    strip.setSize (216, 104);
    auto& knob = strip.getKnob (0);
    const auto paintAt = [&] (float value)
    {
        setPlain (processor, "macro1Value", value);
        return quarlow::test::paintComponent (knob);
    };
    const auto zero = paintAt (0.0f);
    EXPECT_TRUE (quarlow::test::imagesEqual (zero, paintAt (0.00005f))) << "at or below the threshold nothing is set";
    // The two test values lie on either side of the threshold.
    EXPECT_FALSE (quarlow::test::imagesEqual (zero, paintAt (0.0002f))) << "just above it the arc starts";

    const auto disc = MacroDiscKnob::discArea (knob.getLocalBounds().toFloat(), false);
    EXPECT_FLOAT_EQ (disc.getWidth(), 44.0f);
    EXPECT_FLOAT_EQ (disc.getCentreY(), 32.0f);
    EXPECT_TRUE (MacroDiscKnob::discArea ({ 0, 0, 40, 20 }, false).isEmpty());
}
} // namespace
