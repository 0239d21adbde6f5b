/*
 * Drives VoiceScope without waiting for its timer: the tests call timerCallback themselves and
 * read back samples, trigger, gain and repaint counts. With no sound playing the scope shows a
 * preview computed from the processor's parameters, and a change of mode recomputes it, so tests
 * set the parameters first and the mode last. For the live trace, ScopeRig runs blocks through the
 * processor and keeps its own mono copy to compare with. The processor is declared before the
 * scope built on it, and so outlives it.
 */
#include "dsp/oscillators/PdWave.h"
#include "MouseSimulation.h"
#include "processor/QuarlowAudioProcessor.h"
#include "RepaintSpy.h"
#include "ui/widgets/ScopeAutoGain.h"
#include "ui/widgets/VoiceScopeFrame.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace quarlow::ui::widgets;

void setParameter (QuarlowAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A processor at 48 kHz; each block's mono output (what the scope ring receives) is appended to
// `rendered`.
struct ScopeRig
{
    ScopeRig() { processor.prepareToPlay (48000.0, 512); }

    // Events go in at sample 0 of the first block; later calls carry on with whatever is already
    // sounding. Blocks have the 512 samples announced to prepareToPlay.
    void render (int blocks, std::vector<juce::MidiMessage> events = {})
    {
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            juce::MidiBuffer midi;
            if (b == 0)
                for (const auto& event : events)
                    midi.addEvent (event, 0);
            processor.processBlock (buffer, midi);
            // Tests compare these floats with ASSERT_EQ, so the mix has to match the scope's input
            // to the last bit.
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                rendered.push_back ((buffer.getSample (0, i) + buffer.getSample (1, i)) * 0.5f);
        }
    }

    QuarlowAudioProcessor processor;
    std::vector<float> rendered;
};

struct PreviewCase
{
    int mode;
    bool withOsc1, withOsc2;
};

class VoiceScopePreviewModes : public ::testing::TestWithParam<PreviewCase>
{
};

TEST_P (VoiceScopePreviewModes, PreviewIsTwoCyclesOfTheOscillatorsAtTheirLevels)
{
    const auto c = GetParam();
    const juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    setParameter (processor, "osc1Wave", 3.0f);
    setParameter (processor, "osc2Wave", 6.0f);
    setParameter (processor, "osc1DcwDepth", 0.7f);
    setParameter (processor, "osc2DcwDepth", 0.4f);
    setParameter (processor, "osc1Level", -6.0f);
    setParameter (processor, "osc2Level", -3.0f);
    setParameter (processor, "osc2PhaseOffset", 90.0f);

    VoiceScope scope (processor);
    // A new scope is already in scopeMix with nothing computed. Passing through another mode first
    // makes the second setMode a real change for all three cases, scopeMix included.
    scope.setMode (c.mode == scopeMix ? scopeOsc1 : scopeMix);
    scope.setMode (c.mode);
    ASSERT_TRUE (scope.isShowingPreview());

    const auto* norm = quarlow::dsp::getPdWaveNormalisationGains();
    // Levels are decibels: -6 dB is a factor of about 0.501 and -3 dB about 0.708. Each is
    // multiplied by the normalisation gain of the wave chosen above, 3 and 6.
    const float gain1 = std::pow (10.0f, -6.0f / 20.0f) * norm[3];
    const float gain2 = std::pow (10.0f, -3.0f / 20.0f) * norm[6];
    const auto& samples = scope.getSamples();
    for (int i = 0; i < voiceScopeSamples; i += 7)
    {
        // One cycle is 512 samples. The 90 degree offset moves oscillator 2 by a quarter cycle: at
        // i = 448, t is 0.875, and t + 0.25 = 1.125 wraps to phase 0.125.
        const double t = i / 512.0;
        const float s1 = quarlow::dsp::evaluatePdWave (3, (float) (t - std::floor (t)), 0.7f, 16.0f) * gain1;
        const float s2 = quarlow::dsp::evaluatePdWave (6, (float) (t + 0.25 - std::floor (t + 0.25)), 0.4f, 16.0f) * gain2;
        const float expected = c.withOsc1 && c.withOsc2 ? (s1 + s2) * 0.5f : c.withOsc1 ? s1 : s2;
        ASSERT_NEAR (samples[(size_t) i], expected, 1.0e-4f) << "sample " << i;
        if (i < 512) {
            ASSERT_NEAR (samples[(size_t) i], samples[(size_t) i + 512], 1.0e-4f) << "second cycle at " << i;
        }
    }

    // Without new samples a tick keeps the preview and starts the trace where it rises through 0
    // after going down by at least 30 % of the peak.
    scope.timerCallback();
    const int trigger = scope.getTriggerOffset();
    // This has to stop the test on failure, because the checks below read the sample before the
    // trigger and index -1 would be out of range.
    ASSERT_GT (trigger, 0);
    const float peak = peakOf (samples.data(), voiceScopeSamples);
    EXPECT_GE (samples[(size_t) trigger], 0.0f);
    EXPECT_LT (samples[(size_t) trigger - 1], 0.0f);
    bool wentDown = false;
    for (int i = 1; i < trigger; ++i)
        wentDown = wentDown || samples[(size_t) i] <= -0.3f * peak;
    EXPECT_TRUE (wentDown);
    EXPECT_FLOAT_EQ (scope.getDisplayGain(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (VoiceScope, VoiceScopePreviewModes,
                          ::testing::Values (PreviewCase { scopeOsc1, true, false }, PreviewCase { scopeOsc2, false, true },
                                             PreviewCase { scopeMix, true, true }));

TEST (VoiceScope, OscillatorsAtMinus60DecibelsOrBelowGiveAFlatPreviewWithoutTrigger)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    for (const float dB : { -60.0f, -70.0f })
    {
        QuarlowAudioProcessor processor;
        // -60 dB would still be a gain of 0.001, so a peak of exactly zero shows that an
        // oscillator counts as off from there down. With no crossing to find, the trigger stays at
        // 0.
        setParameter (processor, "osc1Level", dB);
        setParameter (processor, "osc2Level", dB);
        VoiceScope scope (processor);
        scope.setMode (scopeOsc1);
        scope.setMode (scopeMix);
        scope.timerCallback();
        EXPECT_EQ (peakOf (scope.getSamples().data(), voiceScopeSamples), 0.0f) << dB;
        EXPECT_EQ (scope.getTriggerOffset(), 0) << dB;
    }
}

TEST (VoiceScope, AutomaticGainFollowsTheSteadyPeak)
{
    struct Case
    {
        float peak, gain;
    };
    // The expected gains fit 0.85 / peak kept within 1 to 4: 0.85 / 0.5 = 1.7, 0.85 / 0.2 = 4.25
    // is cut to 4, and 0.85 / 0.9 = 0.94 is raised to 1. Silence gives 1 and not the maximum.
    for (const auto c : { Case { 0.2f, 4.0f }, Case { 0.9f, 1.0f }, Case { 0.0f, 1.0f }, Case { 0.5f, 1.7f } })
    {
        ScopeAutoGain gain;
        for (int tick = 0; tick < 300; ++tick)
            gain.follow (c.peak);
        EXPECT_NEAR (gain.gain, c.gain, 1.0e-3f) << "peak " << c.peak;
    }

    // The level rises fast and falls slowly: one loud tick after quiet ones moves it a third of
    // the way, one quiet tick after loud ones a twentieth.
    ScopeAutoGain gain;
    // The level starts at 0, so one tick gives 0.35 * 1 = 0.35. hold then puts it at 1 without
    // smoothing, and a silent tick takes off 0.05 of that.
    gain.follow (1.0f);
    EXPECT_NEAR (gain.level, 0.35f, 1.0e-6f);
    gain.hold (1.0f);
    gain.follow (0.0f);
    EXPECT_NEAR (gain.level, 0.95f, 1.0e-6f);
}

TEST (VoiceScope, LiveTraceIsTheNewestOutputEvenWhenMoreArrivesThanItShows)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ScopeRig rig;
    VoiceScope scope (rig.processor);
    rig.render (1, { juce::MidiMessage::noteOn (1, 45, 0.9f) });
    for (int tick = 0; tick < 20; ++tick)
    {
        // Three blocks bring 1536 samples between ticks, so a tick has to pass over the older ones
        // and keep the tail.
        rig.render (3);
        scope.timerCallback();
        ASSERT_FALSE (scope.isShowingPreview()) << "tick " << tick;
    }
    const auto& samples = scope.getSamples();
    const auto newest = rig.rendered.end() - voiceScopeSamples;
    for (int i = 0; i < voiceScopeSamples; ++i)
        ASSERT_EQ (samples[(size_t) i], newest[i]) << "sample " << i;
    EXPECT_GT (scope.getDisplayGain(), 1.0f);
}

TEST (VoiceScope, AShortLiveReadIsFollowedBySilence)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ScopeRig rig;
    VoiceScope scope (rig.processor);
    rig.render (4, { juce::MidiMessage::noteOn (1, 45, 0.9f) });
    scope.timerCallback();
    rig.rendered.clear();

    // The tick above took what was rendered so far, so the next one finds just these 300 samples.
    // They go to the front and the rest must be zero; remains of the former trace would show from
    // index 300 on.
    juce::AudioBuffer<float> buffer (2, 300);
    juce::MidiBuffer midi;
    rig.processor.processBlock (buffer, midi);
    scope.timerCallback();
    ASSERT_FALSE (scope.isShowingPreview());
    const auto& samples = scope.getSamples();
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (samples[(size_t) i], (buffer.getSample (0, i) + buffer.getSample (1, i)) * 0.5f) << i;
    for (int i = 300; i < voiceScopeSamples; ++i)
        ASSERT_EQ (samples[(size_t) i], 0.0f) << i;
}

// A written pattern whose preview loop plays with no key held.
void loopAPattern (ScopeRig& rig)
{
    for (int step = 0; step < 16; ++step)
        rig.processor.setPatternStep (step, 40 + step % 3, false, false, 0.9f);
    rig.processor.setPreviewLoopEnabled (true);
}

TEST (VoiceScope, APreviewLoopWithNoKeyHeldIsLive)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ScopeRig rig;
    loopAPattern (rig);
    VoiceScope scope (rig.processor);
    rig.render (20); // the first step sounds one step after the start
    // After 20 blocks, about 213 ms, no key is held but the pattern is sounding a note, so the
    // live trace expected below can come only from the loop.
    ASSERT_LT (rig.processor.lastHeldNote.load(), 0);
    ASSERT_GE (rig.processor.getCurrentPerformNote(), 0);
    scope.timerCallback();
    EXPECT_FALSE (scope.isShowingPreview());
}

// The selector chooses what the preview shows: while the pattern plays with no key held, choosing
// OSC 1 must not put the preview over the live trace until the next samples arrive.
TEST (VoiceScope, ChoosingAModeWhileAPreviewLoopPlaysKeepsTheLiveTrace)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ScopeRig rig;
    loopAPattern (rig);
    VoiceScope scope (rig.processor);
    rig.render (20);
    scope.timerCallback();
    ASSERT_FALSE (scope.isShowingPreview());
    // Plain auto takes a copy. Bound by reference, the last check could end up comparing the
    // buffer with itself.
    const auto live = scope.getSamples();

    scope.setMode (scopeOsc1);
    EXPECT_EQ (scope.getMode(), scopeOsc1);
    EXPECT_FALSE (scope.isShowingPreview());
    EXPECT_EQ (scope.getSamples(), live);
}

TEST (VoiceScope, AChangedModeWithNothingHeldRecomputesThePreviewAtOnce)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    setParameter (processor, "osc2Level", -80.0f);
    VoiceScope scope (processor);
    EXPECT_EQ (scope.getMode(), scopeMix);
    EXPECT_EQ (peakOf (scope.getSamples().data(), voiceScopeSamples), 0.0f); // nothing computed yet
    // At -80 dB oscillator 2 is rightly flat. Going on to oscillator 1, left at its default level,
    // shows that the change of mode itself recomputes, as no tick runs in this test.
    scope.setMode (scopeOsc2);
    EXPECT_EQ (peakOf (scope.getSamples().data(), voiceScopeSamples), 0.0f);
    scope.setMode (scopeOsc1);
    EXPECT_GT (peakOf (scope.getSamples().data(), voiceScopeSamples), 0.1f);
}

struct FrameCase
{
    int width;
    bool selector;
    juce::Rectangle<int> expectedSelector, expectedWell;
};

TEST (VoiceScope, FrameLayout)
{
    // The margin is 8 on all sides. The selector is 160 by 24 but shrinks with the frame: 170 - 16
    // = 154. A gap of 8 below it puts the well at 8 + 24 + 8 = 40 and leaves 120 - 40 - 8 = 72;
    // without a selector the well gets 120 - 16 = 104.
    const FrameCase cases[] = {
        { 200, true, { 8, 8, 160, 24 }, { 8, 40, 184, 72 } },
        { 170, true, { 8, 8, 154, 24 }, { 8, 40, 154, 72 } },
        { 200, false, {}, { 8, 8, 184, 104 } },
    };
    for (const auto& c : cases)
    {
        const auto layout = layoutVoiceScopeFrame ({ 0, 0, c.width, 120 }, c.selector);
        EXPECT_EQ (layout.selector, c.expectedSelector) << c.width << " " << c.selector;
        EXPECT_EQ (layout.well, c.expectedWell) << c.width << " " << c.selector;
        EXPECT_EQ (layout.scope, c.expectedWell.reduced (1)) << c.width << " " << c.selector;
    }
    EXPECT_TRUE (layoutVoiceScopeFrame ({ 0, 0, 0, 0 }, true).well.isEmpty());
}

TEST (VoiceScope, SelectorClicksChooseThePreviewAndOtherClicksDoNothing)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    struct Click
    {
        bool selector;
        float x;
        int startMode, mode;
    };
    // The selector spans x 8 to 168, so with three parts of about 53 pixels 20, 80 and 150 hit
    // different ones and 180 misses. Where a click should choose, startMode differs from the
    // result, so a click without effect would fail.
    const Click clicks[] = {
        { true, 20.0f, scopeMix, scopeOsc1 }, { true, 80.0f, scopeMix, scopeOsc2 }, { true, 150.0f, scopeOsc1, scopeMix },
        { true, 180.0f, scopeOsc1, scopeOsc1 }, // right of the selector
        { false, 20.0f, scopeMix, scopeMix },
    };
    for (const auto& c : clicks)
    {
        VoiceScopeFrame frame (processor, c.selector);
        frame.setBounds (0, 0, 200, 120);
        frame.getScope().setMode (c.startMode);
        quarlow::test::MouseDriver (frame).click ({ c.x, 20.0f });
        EXPECT_EQ (frame.getScope().getMode(), c.mode) << c.x << " " << c.selector;
    }
}
TEST (VoiceScope, ASettledPreviewStopsRepaintingAndNewSoundStartsAgain)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ScopeRig rig;
    VoiceScope scope (rig.processor);
    scope.setMode (scopeOsc1);
    int ticks = 0;
    int settledAt = -1;
    // Ticks keep asking for repaints while the display is still moving towards rest. The first
    // tick that adds none counts as settled, and the search gives up after 400.
    for (; ticks < 400 && settledAt < 0; ++ticks)
    {
        const int before = scope.getTickRepaints();
        scope.timerCallback();
        if (scope.getTickRepaints() == before)
            settledAt = ticks;
    }
    ASSERT_GE (settledAt, 0) << "the smoothed spectrum never settled";
    const int settled = scope.getTickRepaints();
    for (int i = 0; i < 10; ++i)
        scope.timerCallback();
    EXPECT_EQ (scope.getTickRepaints(), settled);

    rig.render (4, { juce::MidiMessage::noteOn (1, 45, 0.9f) });
    scope.timerCallback();
    EXPECT_FALSE (scope.isShowingPreview());
    EXPECT_EQ (scope.getTickRepaints(), settled + 1);
}


TEST (VoiceScope, ALiveTickRepaintsOnlyThePlotWhichCoversWhatIsBehindIt)
{
    // Live, every tick draws a new trace: the frame, the well's rim and the page behind the
    // scope must not repaint with it.
    const juce::ScopedJuceInitialiser_GUI gui;
    ScopeRig rig;
    VoiceScope scope (rig.processor);
    scope.setBounds (0, 0, 580, 216);
    scope.setVisible (true);
    const auto& plot = scope.getPlotLayer();
    EXPECT_EQ (plot.getBounds(), scope.getLocalBounds().reduced (7));
    EXPECT_TRUE (plot.isOpaque());

    // Attached after the scope is sized and shown, since those steps ask for repaints too.
    auto& spy = quarlow::test::RepaintSpy::attach (scope);
    rig.render (4, { juce::MidiMessage::noteOn (1, 45, 0.9f) });
    scope.timerCallback();
    ASSERT_FALSE (scope.isShowingPreview());
    EXPECT_EQ (spy.requests, 1);
    EXPECT_FALSE (spy.whole);
    EXPECT_EQ (spy.area, plot.getBounds());

    // Painted again and again at a scale that puts the scope between pixels, the well is
    // rendered once and then copied.
    scope.setCachedComponentImage (nullptr);
    juce::Component page;
    page.setBounds (0, 0, 1368, 904);
    page.addAndMakeVisible (scope);
    scope.setTopLeftPosition (133, 361);
    // At this scale x = 133 falls at about 151.34 and y = 361 at about 410.78. This first snapshot
    // may render the well for the new scale; the count is read after it, so the three repeats have
    // to manage with the copy.
    page.createComponentSnapshot (page.getLocalBounds(), false, 1.1378927f);
    const int renders = scope.getWellRenders();
    for (int i = 0; i < 3; ++i)
        page.createComponentSnapshot (page.getLocalBounds(), false, 1.1378927f);
    EXPECT_EQ (scope.getWellRenders(), renders);
    page.removeChildComponent (&scope);
    scope.setTopLeftPosition (0, 0);

    // Everything drawn lies inside the plot layer: a well without the layer shows no trace.
    const auto whole = quarlow::test::paintComponent (scope);
    // Calling paint directly draws the scope without its child components, so the plot layer is
    // missing from this image. If a child drew anything outside the plot's bounds, the two images
    // would differ there.
    const auto wellOnly = quarlow::test::paintImage (580, 216, [&] (juce::Graphics& g) { scope.paint (g); });
    for (int y = 0; y < 216; ++y)
        for (int x = 0; x < 580; ++x)
            if (! plot.getBounds().contains (x, y)) {
                ASSERT_EQ (whole.getPixelAt (x, y), wellOnly.getPixelAt (x, y)) << x << "," << y;
            }
}
} // namespace
