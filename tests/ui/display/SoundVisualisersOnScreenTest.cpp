// Visualisers on a real window: they run only while shown and are current on their first frame.
#include "PageWindow.h"
#include "ui/RepaintSpy.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/LfoPreviewStrip.h"

namespace
{
using quarlow::test::pumpMessagesUntil;
using namespace quarlow::ui::widgets;

using PageWindow = quarlow::test::PageWindow;

TEST (SoundVisualisersOnScreen, LfoPreviewMovesOnlyWhileItsPageShows)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window;
    window.page.setVisible (false);
    LfoPreviewStrip strip (processor.apvts);
    window.page.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 280, 96);
    // A second preview outside the page, showing throughout: its moves show the frames went by.
    LfoPreviewStrip witness (processor.apvts);
    window.addAndMakeVisible (witness);
    witness.setBounds (300, 0, 280, 96);
    const auto framesGoBy = [&witness]
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            const double before = witness.getPhase();
            if (! pumpMessagesUntil ([&] { return witness.getPhase() != before; }))
                return false;
        }
        return true;
    };

    ASSERT_TRUE (framesGoBy());
    EXPECT_EQ (strip.getPhase(), 0.0); // hidden: held

    window.page.setVisible (true); // only the parent changes
    EXPECT_TRUE (pumpMessagesUntil ([&] { return strip.getPhase() > 0.0; }));

    window.page.setVisible (false);
    quarlow::test::catchUp();
    const double held = strip.getPhase();
    ASSERT_TRUE (framesGoBy());
    EXPECT_EQ (strip.getPhase(), held);
}

TEST (SoundVisualisersOnScreen, FilterCurveMovedWhileHiddenIsCurrentOnTheFirstFrameShown)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window;
    FilterResponseStrip strip (processor.apvts);
    window.page.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 400, 100);
    quarlow::test::catchUp();

    window.page.setVisible (false);
    auto& cutoff = *processor.apvts.getParameter ("filterCutoff");
    cutoff.setValueNotifyingHost (cutoff.convertTo0to1 (500.0f));
    window.page.setVisible (true);

    quarlow::test::paintComponent (strip); // the first frame, before any tick
    const auto expected = FilterResponseStrip::buildResponsePath (
        strip.getPlot(), 500.0f, 0.0f, 0, processor.apvts.getParameter ("phaseMix")->convertFrom0to1 (processor.apvts.getParameter ("phaseMix")->getValue()),
        1.0f, 2.0 * (processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 44100.0));
    EXPECT_EQ (strip.getMainCurve().toString(), expected.toString());
}

TEST (SoundVisualisersOnScreen, LfoPreviewRepaintsOnlyTheBandItsCurveSweeps)
{
    // The curve scrolls 30 times a second over a still well and card: a tick asks for the rows
    // the old and the new curve cover, nothing else, and nothing at all while hidden.
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window;
    LfoPreviewStrip strip (processor.apvts);
    window.page.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 280, 96);
    auto& depth = *processor.apvts.getParameter ("lfo1Depth");
    auto& shape = *processor.apvts.getParameter ("lfo1Shape");

    const float mid = 8.0f + 40.0f, amplitude = 80.0f * 0.4f;
    const struct
    {
        float depth;
        float shape; // normalised
        float reach; // how far from the middle line the curve may reach, in units of the amplitude
    } cases[] = { { 0.0f, 0.0f, 0.22f }, { 0.5f, 0.0f, 0.5f }, { 1.0f, 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        depth.setValueNotifyingHost (c.depth);
        shape.setValueNotifyingHost (c.shape);
        quarlow::test::paintComponent (strip); // the frame on screen
        auto& spy = quarlow::test::RepaintSpy::attach (strip);
        for (int tick = 0; tick < 5; ++tick)
        {
            spy.reset();
            strip.tick();
            ASSERT_EQ (spy.requests, 1) << c.depth;
            EXPECT_FALSE (spy.whole);
            EXPECT_LE (spy.area.getX(), 8);
            EXPECT_GE (spy.area.getRight(), 272);
            EXPECT_GE ((float) spy.area.getY(), mid - c.reach * amplitude - 4.0f) << c.depth;
            EXPECT_LE ((float) spy.area.getBottom(), mid + c.reach * amplitude + 4.0f) << c.depth;
        }
        strip.setCachedComponentImage (nullptr);
    }

    // A deeper curve than the one on screen: the band covers both.
    depth.setValueNotifyingHost (0.0f);
    shape.setValueNotifyingHost (0.0f);
    quarlow::test::paintComponent (strip);
    auto& spy = quarlow::test::RepaintSpy::attach (strip);
    depth.setValueNotifyingHost (1.0f);
    strip.tick();
    EXPECT_LE ((float) spy.area.getY(), mid - 0.9f * amplitude);
    EXPECT_GE ((float) spy.area.getBottom(), mid + 0.9f * amplitude);

    window.page.setVisible (false);
    spy.reset();
    strip.tick();
    EXPECT_EQ (spy.requests, 0);
}
} // namespace
