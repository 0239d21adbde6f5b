/*
 * Checks the Sound page's layout as numbers, then the built page against them, and can write
 * pictures of it. The first test pins soundCanvasSlotBounds to literal rectangles; the second
 * takes that function as its reference for where the cards of a SingleCanvasView sit, so it relies
 * on the first. Both loop over SoundCanvasSlot by casting integers from zero up to count, which
 * needs the enum to stay contiguous with count last. The snapshot test compares nothing and runs
 * only when its environment variable is set.
 */
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/views/SingleCanvasView.h"

namespace
{
using namespace quarlow::ui::views;

TEST (SoundCanvas, TheTenSlotsOnTheGrid)
{
    struct Row
    {
        SoundCanvasSlot slot;
        juce::Rectangle<int> bounds;
    };
    // Neighbouring cards stand 8 px apart: osc1 ends at x 440 and centrePanel starts at 448. The
    // tall sub and noise cards end at y 328, and macroStrip starts at 336 under both, its width
    // being 104 + 8 + 104 = 216. The right edge is 1232 + 104 = 1336 and the bottom 448 + 328 =
    // 776.
    const Row rows[] = {
        { SoundCanvasSlot::osc1, { 0, 0, 440, 216 } },          { SoundCanvasSlot::centrePanel, { 448, 0, 216, 216 } },
        { SoundCanvasSlot::osc2, { 672, 0, 440, 216 } },        { SoundCanvasSlot::sub, { 1120, 0, 104, 328 } },
        { SoundCanvasSlot::noise, { 1232, 0, 104, 328 } },      { SoundCanvasSlot::voiceFilter, { 0, 224, 328, 216 } },
        { SoundCanvasSlot::drive, { 336, 224, 328, 216 } },     { SoundCanvasSlot::lfo, { 672, 224, 440, 216 } },
        { SoundCanvasSlot::macroStrip, { 1120, 336, 216, 104 } }, { SoundCanvasSlot::envelopes, { 0, 448, 1336, 328 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (soundCanvasSlotBounds (row.slot), row.bounds) << (int) row.slot;
    EXPECT_TRUE (soundCanvasSlotBounds (SoundCanvasSlot::count).isEmpty());

    // The cards tile the 1336 by 776 canvas without overlapping.
    for (int a = 0; a < (int) SoundCanvasSlot::count; ++a)
        for (int b = a + 1; b < (int) SoundCanvasSlot::count; ++b)
            EXPECT_FALSE (soundCanvasSlotBounds ((SoundCanvasSlot) a).intersects (soundCanvasSlotBounds ((SoundCanvasSlot) b))) << a << " " << b;
}

TEST (SoundCanvas, EveryCardInItsSlot)
{
    QuarlowAudioProcessor processor;
    SingleCanvasView canvas (processor);
    canvas.setSize (1336, 776);
    for (int i = 0; i < (int) SoundCanvasSlot::count; ++i)
    {
        const auto slot = (SoundCanvasSlot) i;
        auto* card = canvas.getCard (slot);
        ASSERT_NE (card, nullptr) << i;
        EXPECT_EQ (card->getBounds(), soundCanvasSlotBounds (slot));
        EXPECT_TRUE (card->isVisible());
    }
    EXPECT_EQ (canvas.getCard (SoundCanvasSlot::osc2)->getTitle(), "Oscillator B panel");
    EXPECT_EQ (canvas.getCard (SoundCanvasSlot::sub)->getTitle(), "Sub oscillator");
    EXPECT_EQ (canvas.getCard (SoundCanvasSlot::voiceFilter)->getTitle(), "Voice filter panel");
    // The tutorial's pointer lands on the cutoff knob inside the filter card's slot.
    const auto cutoff = canvas.getCutoffKnobBounds();
    EXPECT_FALSE (cutoff.isEmpty());
    EXPECT_TRUE (soundCanvasSlotBounds (SoundCanvasSlot::voiceFilter).contains (cutoff));
    EXPECT_EQ (canvas.getProperties()["quarlowHierarchyTier"].toString(), "secondary");
    EXPECT_EQ (canvas.getPadding(), 0);
    EXPECT_FLOAT_EQ (canvas.getBorderWidth(), 1.0f);
    canvas.setSize (0, 0); // no area: nothing placed, nothing thrown
    EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintImage (100, 100, [&] (juce::Graphics& g) {
        canvas.setSize (100, 100);
        canvas.paint (g);
    })));
}
} // namespace

namespace
{
// For looking at the page: QUARLOW_SNAPSHOT_DIR=folder writes the Sound page at three scales as PNG.
TEST (SoundCanvas, WritesSnapshotsWhenAsked)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("QUARLOW_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";
    QuarlowAudioProcessor processor;
    processor.apvts.getParameter ("lfo1Depth")->setValueNotifyingHost (0.5f);
    quarlow::test::catchUp();
    SingleCanvasView canvas (processor);
    canvas.setSize (1336, 776);
    quarlow::test::catchUp();
    juce::File dir (folder);
    dir.createDirectory();
    for (const float scale : { 0.75f, 1.0f, 1.5f })
    {
        // At 0.75 the 1336 by 776 page gives an image of 1002 by 582.
        const auto image = canvas.createComponentSnapshot (canvas.getLocalBounds(), true, scale);
        auto file = dir.getChildFile ("sound-page-" + juce::String (scale, 2) + ".png");
        // FileOutputStream starts at the end of an existing file, so without the delete a second
        // run would append its PNG to the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
} // namespace
