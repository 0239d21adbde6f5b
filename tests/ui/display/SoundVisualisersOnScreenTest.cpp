// Visualisers on a real window: they run only while shown and are current on their first frame.
#include "PageWindow.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/LfoPreviewStrip.h"

namespace
{
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;
using namespace quarlow::ui::widgets;

using PageWindow = quarlow::test::PageWindow;

TEST (SoundVisualisersOnScreen, LfoPreviewMovesOnlyWhileItsPageShows)
{
    if (! quarlow::test::displayAvailable())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window;
    window.page.setVisible (false);
    LfoPreviewStrip strip (processor.apvts);
    window.page.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 280, 96);

    pumpMessagesFor (150);
    EXPECT_EQ (strip.getPhase(), 0.0); // hidden: held

    window.page.setVisible (true); // only the parent changes
    EXPECT_TRUE (pumpMessagesUntil ([&] { return strip.getPhase() > 0.0; }, 200));

    window.page.setVisible (false);
    pumpMessagesFor (40);
    const double held = strip.getPhase();
    pumpMessagesFor (150);
    EXPECT_EQ (strip.getPhase(), held);
}

TEST (SoundVisualisersOnScreen, FilterCurveMovedWhileHiddenIsCurrentOnTheFirstFrameShown)
{
    if (! quarlow::test::displayAvailable())
        GTEST_SKIP() << "needs a display";
    QuarlowAudioProcessor processor;
    PageWindow window;
    FilterResponseStrip strip (processor.apvts);
    window.page.addAndMakeVisible (strip);
    strip.setBounds (0, 0, 400, 100);
    pumpMessagesFor (100);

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
} // namespace
