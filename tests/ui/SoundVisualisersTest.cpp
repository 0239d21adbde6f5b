// The Sound page's visualisers: curves from the engine, drags as host gestures, layout rules.
#include "ui/MouseSimulation.h"
#include "ui/UiTestSupport.h"
#include "ui/ValueControlTestSupport.h"

#include "dsp/filter/VoiceFilterResponse.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/LfoPreviewStrip.h"

#include <cmath>

namespace
{
using quarlow::test::GestureCounter;
using quarlow::test::MouseDriver;
using namespace quarlow::ui::widgets;

// The id must be one the processor's tree knows: getParameter gives nullptr for others, and the
// pointer is dereferenced here.
juce::RangedAudioParameter& param (QuarlowAudioProcessor& p, const char* id) { return *p.apvts.getParameter (id); }

// Takes the value in the parameter's own units, such as Hz or dB, and converts it, since
// setValueNotifyingHost expects 0 to 1. Tests that call setValueNotifyingHost directly pass
// normalised values.
void setReal (QuarlowAudioProcessor& p, const char* id, float value)
{
    auto& parameter = param (p, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

float realOf (QuarlowAudioProcessor& p, const char* id)
{
    auto& parameter = param (p, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

// Twice the sample rate, with 44100 used while the processor has none yet: 2 x 44100 = 88200. The
// expected curves must use the same rate as the strip, or the path strings would not match.
double filterRateOf (QuarlowAudioProcessor& p) { return 2.0 * (p.getSampleRate() > 0.0 ? p.getSampleRate() : 44100.0); }

TEST (FilterResponseStrip, PlotAreaLeavesALabelBandOnlyWhenTall)
{
    // A height of 100 loses 32 px and one of 60 only 16, so the label band costs the tall strip
    // another 16. At 10 x 10 the margins leave nothing to plot in.
    EXPECT_EQ (FilterResponseStrip::plotArea ({ 0, 0, 300, 100 }).getHeight(), 68);
    EXPECT_EQ (FilterResponseStrip::plotArea ({ 0, 0, 300, 60 }).getHeight(), 44);
    EXPECT_TRUE (FilterResponseStrip::plotArea ({ 0, 0, 10, 10 }).isEmpty());
}

TEST (FilterResponseStrip, FirstPaintAfterAResizeDrawsCurrentCurvesWithoutATick)
{
    QuarlowAudioProcessor processor;
    FilterResponseStrip strip (processor.apvts);
    strip.setSize (400, 100);
    setReal (processor, "filterCutoff", 1000.0f);
    setReal (processor, "filterReso", 0.5f);
    // Neither the resize nor the parameter changes have built a curve yet, so what the paint below
    // draws can't be left over from an earlier state.
    EXPECT_TRUE (strip.getMainCurve().isEmpty());

    quarlow::test::paintComponent (strip);
    const auto plot = strip.getPlot();
    const auto expected = FilterResponseStrip::buildResponsePath (plot, realOf (processor, "filterCutoff"), realOf (processor, "filterReso"), 0, realOf (processor, "phaseMix"),
                                                                  realOf (processor, "phaseNotch"), filterRateOf (processor));
    EXPECT_EQ (strip.getMainCurve().toString(), expected.toString());
}

TEST (FilterResponseStrip, EnvelopeCurveIsTheCutoffMovedByTheFullAmount)
{
    struct Case { float cutoff, semitones, envelopeCutoff; };
    // The amount moves the cutoff by 2^(semitones / 12): 12 doubles 1000 to 2000 Hz and -24
    // quarters it to 250. 15000 Hz up 24 would be 60000, which is held at 20000.
    for (const auto& c : { Case { 1000.0f, 12.0f, 2000.0f }, Case { 1000.0f, 0.0f, 1000.0f }, Case { 15000.0f, 24.0f, 20000.0f },
                           Case { 1000.0f, -24.0f, 250.0f } })
    {
        QuarlowAudioProcessor processor;
        FilterResponseStrip strip (processor.apvts);
        strip.setSize (400, 100);
        setReal (processor, "filterCutoff", c.cutoff);
        setReal (processor, "filterEnvAmount", c.semitones);
        strip.refreshIfChanged();
        const auto expected = FilterResponseStrip::buildResponsePath (strip.getPlot(), c.envelopeCutoff, 0.0f, 0, realOf (processor, "phaseMix"),
                                                                      realOf (processor, "phaseNotch"), filterRateOf (processor));
        EXPECT_EQ (strip.getEnvelopeCurve().toString(), expected.toString()) << c.cutoff << " + " << c.semitones;
    }
}

TEST (FilterResponseStrip, DrawnPointsSitOnTheEngineResponse)
{
    const juce::Rectangle<int> plot (8, 8, 400, 68);
    const auto path = FilterResponseStrip::buildResponsePath (plot, 1000.0f, 0.3f, 0, 0.5f, 1.0f, 96000.0);
    const quarlow::dsp::VoiceFilterResponse response (quarlow::dsp::FilterModel::ladder, 1000.0f, 0.3f, 0.5f, 1.0f, 96000.0);
    juce::Path::Iterator it (path);
    int i = 0;
    while (it.next())
    {
        // The points are evenly spaced in log frequency over three decades: step 0 is 20 Hz and
        // step 95 is 20 x 10^3 = 20000 Hz. Each path element holds one point in x1, y1, so the
        // count after the loop also shows that none is missing.
        const double hz = std::pow (10.0, std::log10 (20.0) + i * (3.0 / 95.0));
        const float y = FilterResponseStrip::yForLevel (plot, response.levelDb (hz));
        EXPECT_NEAR (it.y1, y, 1.0f) << hz;
        ++i;
    }
    EXPECT_EQ (i, FilterResponseStrip::numPoints);
}

TEST (FilterResponseStrip, MouseChangesNothing)
{
    QuarlowAudioProcessor processor;
    FilterResponseStrip strip (processor.apvts);
    GestureCounter cutoff (param (processor, "filterCutoff")), reso (param (processor, "filterReso"));
    const float before = param (processor, "filterCutoff").getValue();
    MouseDriver mouse (strip);
    mouse.down ({ 100, 40 });
    mouse.drag ({ 300, 10 });
    mouse.up ({ 300, 10 });
    EXPECT_EQ (param (processor, "filterCutoff").getValue(), before);
    EXPECT_EQ (cutoff.begins + reso.begins + cutoff.changes + reso.changes, 0);
}

TEST (DriveThumbnail, CurvesAreTheShapersScaledToPeakOne)
{
    // 6 dB is a gain of about 1.995. The soft curve is tanh (x * gain) divided by its value at x =
    // 1, so it ends at -1 and 1 whatever the gain.
    const float gain = std::pow (10.0f, 6.0f / 20.0f);
    const auto soft = DriveThumbnail::normalisedCurve (0, gain);
    for (int i = 0; i < DriveThumbnail::numPoints; ++i)
    {
        const double x = (double) i / (DriveThumbnail::numPoints - 1) * 2.0 - 1.0;
        EXPECT_NEAR (soft[(size_t) i], std::tanh (x * gain) / std::tanh (gain), 1.0e-4) << x;
    }
    // Shape 2 at unity gain is a straight line: point 48 of 0 to 95 lies at 48 / 95 * 2 - 1, about
    // 0.0105.
    const auto line = DriveThumbnail::normalisedCurve (2, 1.0f);
    EXPECT_FLOAT_EQ (line.front(), -1.0f);
    EXPECT_NEAR (line[48], 48.0f / 95.0f * 2.0f - 1.0f, 1.0e-6f);
}

TEST (DriveThumbnail, VerticalDragIsOneGesture)
{
    QuarlowAudioProcessor processor;
    DriveThumbnail thumbnail (processor.apvts);
    GestureCounter counter (param (processor, "drive"));
    const float before = param (processor, "drive").getValue();
    MouseDriver mouse (thumbnail);
    // Two moves of 50 px up make 100 px, which adds 0.5 to the normalised value. The second ends
    // above the component, at y -40, and must still count. The starting value has to be 0.5 or
    // less, as a parameter can't go past 1.
    mouse.down ({ 50, 60 });
    mouse.drag ({ 50, 10 });
    mouse.drag ({ 50, -40 });
    mouse.up ({ 50, -40 });
    EXPECT_NEAR (param (processor, "drive").getValue(), before + 0.5f, 1.0e-6f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_TRUE (counter.balanced());
    EXPECT_EQ (counter.changesOutsideGesture, 0);
}

TEST (DriveThumbnail, TextFieldCommitsOnceAndIgnoresWhatDoesNotParse)
{
    // In the third case the field shows 12.3 for 12.34, so committing the text would move drive by
    // 0.04, far beyond the 1.0e-4 tolerance. Text that doesn't parse must not even open a gesture.
    struct Case { const char* typed; float startDb, expectedDb; int gestures; const char* shown; };
    // nullptr: Return on the shown text, which keeps a value between two shown steps.
    for (const auto& c : { Case { "6", 0.0f, 6.0f, 1, "0.0" }, Case { "abc", 0.0f, 0.0f, 0, "0.0" },
                           Case { nullptr, 12.34f, 12.34f, 0, "12.3" } })
    {
        QuarlowAudioProcessor processor;
        setReal (processor, "drive", c.startDb);
        DriveThumbnail thumbnail (processor.apvts);
        GestureCounter counter (param (processor, "drive"));
        thumbnail.mouseDoubleClick (quarlow::test::mouseEventAt (thumbnail, { 20, 20 }));
        auto* field = thumbnail.getTextField();
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->getText(), c.shown);
        if (c.typed != nullptr)
            field->setText (c.typed);
        // Copied before either runs, so that the focus loss can still be played after Return has
        // closed the field, whatever that did to its callbacks.
        auto onReturn = field->onReturnKey;
        auto onFocusLost = field->onFocusLost;
        onReturn();
        onFocusLost(); // the field losing focus after Return must not commit again
        EXPECT_FALSE (thumbnail.isTextFieldOpen());
        const juce::String typed (c.typed != nullptr ? c.typed : "(unchanged)");
        EXPECT_NEAR (realOf (processor, "drive"), c.expectedDb, 1.0e-4f) << typed;
        EXPECT_EQ (counter.begins, c.gestures) << typed;
        EXPECT_TRUE (counter.balanced());
        quarlow::test::catchUp(); // the retired field goes on a later message
    }
}

TEST (LfoPreviewStrip, AdvancesByTheLfosOwnRate)
{
    QuarlowAudioProcessor processor;
    LfoPreviewStrip strip (processor.apvts);
    setReal (processor, "lfo1Rate", 2.5f);
    // At 30 ticks a second, 2.5 Hz moves 2.5 / 30 = 0.0833 of a cycle each tick.
    EXPECT_NEAR (strip.cyclesPerTick(), 2.5 / 30.0, 1.0e-4);

    // With sync on, the same parameter picks a note length, and its middle is 1/8. At 120 bpm that
    // lasts 0.25 s, so 4 cycles a second / 30 = 0.1333; at 90 bpm it lasts 0.333 s, so 3 / 30 =
    // 0.1.
    param (processor, "lfo1Sync").setValueNotifyingHost (1.0f);
    param (processor, "lfo1Rate").setValueNotifyingHost (0.5f);
    EXPECT_NEAR (strip.cyclesPerTick(), 0.1333, 1.0e-4); // 1/8 at 120 bpm
    processor.hostTempoBpm.store (90.0);
    EXPECT_NEAR (strip.cyclesPerTick(), 0.1, 1.0e-6);
    processor.hostTempoBpm.store (0.0);
}

// The card dims an off LFO's strip through its content alpha: the well fades with the curve, as
// it did under the component's alpha.
TEST (LfoPreviewStrip, ContentAlphaFadesTheWellWithTheCurve)
{
    QuarlowAudioProcessor processor;
    LfoPreviewStrip strip (processor.apvts);
    strip.setBounds (0, 0, 280, 96);
    const auto wellAlphaAt = [&strip] (float alpha)
    {
        strip.setContentAlpha (alpha);
        return quarlow::test::paintComponent (strip).getPixelAt (140, 14).getFloatAlpha(); // above the curve's reach
    };
    // The guard at 0.9 keeps an unpainted pixel from passing, as 0 would equal half of 0. The
    // faded readings are compared with this one and not with the bare alpha, because the well need
    // not be quite opaque at full alpha.
    const float whole = wellAlphaAt (1.0f);
    ASSERT_GT (whole, 0.9f);
    EXPECT_NEAR (wellAlphaAt (0.5f), 0.5f * whole, 0.03f);
    EXPECT_NEAR (wellAlphaAt (0.85f), 0.85f * whole, 0.03f);
}

TEST (LfoPreviewStrip, ShapesAreTheEnginesAndHoldsRepeatPerCycle)
{
    EXPECT_EQ (LfoPreviewStrip::shapeValue (1, 0.0), -1.0f); // the triangle starts at its trough, as the LFO does
    EXPECT_EQ (LfoPreviewStrip::shapeValue (1, 0.5), 1.0f);
    // The whole part of the phase picks the cycle and the rest the place in it. Shape 2 reads 1 at
    // a quarter and -1 at three quarters of cycle 3, while shape 3 has the same value at 5.1 and
    // 5.9 and another in cycle 6.
    EXPECT_EQ (LfoPreviewStrip::shapeValue (2, 3.25), 1.0f);
    EXPECT_EQ (LfoPreviewStrip::shapeValue (2, 3.75), -1.0f);
    EXPECT_EQ (LfoPreviewStrip::shapeValue (3, 5.1), LfoPreviewStrip::shapeValue (3, 5.9));
    EXPECT_NE (LfoPreviewStrip::shapeValue (3, 5.1), LfoPreviewStrip::shapeValue (3, 6.1));
    for (int cycle = 0; cycle < 64; ++cycle)
    {
        const float v = LfoPreviewStrip::sampleAndHoldValue (cycle);
        EXPECT_GE (v, -1.0f);
        EXPECT_LE (v, 1.0f);
    }
}

TEST (LfoPreviewStrip, FaintDepthStillDrawsTheShape)
{
    QuarlowAudioProcessor processor;
    LfoPreviewStrip strip (processor.apvts);
    strip.setSize (280, 96);
    param (processor, "lfo1Depth").setValueNotifyingHost (0.0f);
    const auto ink = quarlow::test::inkBounds (quarlow::test::paintImage (280, 96, [&] (juce::Graphics& g) { strip.paint (g); }));
    EXPECT_FALSE (ink.isEmpty());
}

TEST (LfoPreviewStrip, FirstPaintAfterAResizeOrScaleMatchesAFreshStrip)
{
    // The well behind the curve is kept between paints: a new size or scale must draw it anew.
    QuarlowAudioProcessor processor;
    LfoPreviewStrip kept (processor.apvts);
    kept.setSize (200, 80);
    quarlow::test::paintComponent (kept);
    // The first pass changes the size, 200 x 80 to 300 x 90, at scale 1; the second leaves the
    // size alone and changes just the scale. A kept well that watched only one of the two would
    // fail a pass.
    for (const float scale : { 1.0f, 1.5f })
    {
        kept.setSize (300, 90);
        LfoPreviewStrip fresh (processor.apvts);
        fresh.setSize (300, 90);
        const auto a = kept.createComponentSnapshot (kept.getLocalBounds(), false, scale);
        const auto b = fresh.createComponentSnapshot (fresh.getLocalBounds(), false, scale);
        EXPECT_TRUE (quarlow::test::imagesEqual (a, b)) << scale;
    }
}

TEST (LfoPreviewStrip, DragsRateSidewaysAndDepthUpEachInItsGesture)
{
    QuarlowAudioProcessor processor;
    auto strip = std::make_unique<LfoPreviewStrip> (processor.apvts);
    GestureCounter rate (param (processor, "lfo1Rate")), depth (param (processor, "lfo1Depth"));
    param (processor, "lfo1Rate").setValueNotifyingHost (0.2f);
    param (processor, "lfo1Depth").setValueNotifyingHost (0.1f);
    MouseDriver mouse (*strip);
    mouse.down ({ 100, 150 });
    // Both axes move at once: 120 px right adds 0.5 to the rate, from 0.2 to 0.7, and 100 px up
    // adds 0.5 to the depth, from 0.1 to 0.6.
    mouse.drag ({ 220, 50 });
    EXPECT_NEAR (param (processor, "lfo1Rate").getValue(), 0.7f, 1.0e-5f);
    EXPECT_NEAR (param (processor, "lfo1Depth").getValue(), 0.6f, 1.0e-5f);
    EXPECT_EQ (rate.begins, 1);
    EXPECT_EQ (depth.begins, 1);

    strip.reset(); // deleted mid-drag: both gestures end
    EXPECT_TRUE (rate.balanced());
    EXPECT_TRUE (depth.balanced());
}

// A processor with a row on its amp envelope. The processor must be declared first: the row is
// built from its apvts and, as members go in reverse order, is destroyed before it.
struct AdsrFixture
{
    QuarlowAudioProcessor processor;
    AdsrRow row { processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease" };

    void set (float a, float d, float s, float r)
    {
        const char* ids[] = { "ampAttack", "ampDecay", "ampSustain", "ampRelease" };
        const float values[] = { a, d, s, r };
        for (int i = 0; i < 4; ++i)
            param (processor, ids[i]).setValueNotifyingHost (values[i]);
        row.pollParameters();
    }
};

TEST (AdsrRow, HandlesFollowTheValues)
{
    AdsrFixture f;
    f.row.setGraphOnly (true);
    f.row.setSize (216, 116); // graph 200 x 100 at (8, 8)
    f.set (0.0f, 0.0f, 0.5f, 0.0f);
    // With no attack or decay the first two handles share the left edge, the peak at the top and
    // the sustain at 108 - 0.5 * 100 = 58. The last handle is at the right edge even with no
    // release.
    auto h = f.row.handlePositions();
    EXPECT_EQ (h[0], juce::Point<float> (8.0f, 8.0f));
    EXPECT_EQ (h[1], juce::Point<float> (8.0f, 58.0f));
    EXPECT_EQ (h[3], juce::Point<float> (208.0f, 108.0f));

    // At 1 each stage takes a quarter of the 200 px: 8 + 50 = 58, then 108 and 158.
    f.set (1.0f, 1.0f, 1.0f, 1.0f);
    h = f.row.handlePositions();
    EXPECT_FLOAT_EQ (h[0].x, 58.0f);
    EXPECT_FLOAT_EQ (h[1].x, 108.0f);
    EXPECT_FLOAT_EQ (h[2].x, 158.0f);
}

TEST (AdsrRow, HandlesShowTheValuesBeforeAnyPoll)
{
    QuarlowAudioProcessor processor;
    const char* ids[] = { "ampAttack", "ampDecay", "ampSustain", "ampRelease" };
    const auto setAll = [&] (std::array<float, 4> values)
    {
        for (int i = 0; i < 4; ++i)
            param (processor, ids[i]).setValueNotifyingHost (values[(size_t) i]);
    };
    setAll ({ 0.0f, 0.0f, 0.5f, 0.0f });
    AdsrRow row (processor.apvts, ids[0], ids[1], ids[2], ids[3]);
    row.setGraphOnly (true);
    row.setSize (216, 116); // graph 200 x 100 at (8, 8)
    auto h = row.handlePositions();
    EXPECT_EQ (h[1], juce::Point<float> (8.0f, 58.0f));
    EXPECT_EQ (h[3], juce::Point<float> (208.0f, 108.0f));

    // A preset loaded while the page was hidden: the first paint on showing it comes before a tick.
    setAll ({ 1.0f, 1.0f, 1.0f, 1.0f });
    h = row.handlePositions();
    EXPECT_FLOAT_EQ (h[0].x, 58.0f);
    EXPECT_FLOAT_EQ (h[2].x, 158.0f);
}

TEST (AdsrRow, HitTestPrefersHandlesThenTheNearestSegmentAndTiesGoFirst)
{
    AdsrFixture f;
    f.row.setGraphOnly (true);
    f.row.setSize (216, 116);
    f.set (0.1f, 0.1f, 0.5f, 0.1f);
    const auto h = f.row.handlePositions();
    EXPECT_EQ (f.row.hitTest (h[2]), AdsrRow::sustainHandle);
    EXPECT_EQ (f.row.hitTest ({ 120.0f, 58.0f + 6.0f }), AdsrRow::sustainSegment);
    EXPECT_EQ (f.row.hitTest ({ 300.0f, 58.0f }), AdsrRow::noMode);

    f.set (0.1f, 0.0f, 1.0f, 0.1f); // no decay at full sustain: the first two handles coincide
    EXPECT_EQ (f.row.hitTest (f.row.handlePositions()[1] + juce::Point<float> (0.0f, 5.0f)), AdsrRow::attackHandle);
}

TEST (AdsrRow, SustainDragMovesSustainAndShortensRelease)
{
    AdsrFixture f;
    f.row.setGraphOnly (true);
    f.row.setSize (216, 116);
    f.set (0.2f, 0.2f, 0.4f, 0.8f);
    GestureCounter sustain (param (f.processor, "ampSustain")), release (param (f.processor, "ampRelease")),
        attack (param (f.processor, "ampAttack"));
    const auto p3 = f.row.handlePositions()[2];
    MouseDriver mouse (f.row);
    mouse.down (p3);
    // Up raises sustain by 25 / 100 = 0.25, from 0.4 to 0.65; right takes 100 / 200 = 0.5 off
    // release, from 0.8 to 0.3. The drag divides by the whole graph width, though a release of 1
    // is drawn only 50 px wide.
    mouse.drag (p3 + juce::Point<float> (100.0f, -25.0f)); // half the width right, a quarter of the height up
    mouse.up (p3 + juce::Point<float> (100.0f, -25.0f));
    EXPECT_NEAR (param (f.processor, "ampSustain").getValue(), 0.65f, 1.0e-5f);
    EXPECT_NEAR (param (f.processor, "ampRelease").getValue(), 0.3f, 1.0e-5f);
    EXPECT_EQ (sustain.begins, 1);
    EXPECT_EQ (release.begins, 1);
    EXPECT_EQ (attack.begins, 0);
    EXPECT_TRUE (sustain.balanced() && release.balanced());
}

TEST (AdsrRow, HeightDecidesBetweenGraphAndKnobs)
{
    AdsrFixture f;
    // At 141 px the knobs win and the graph is given up; at 180 there is room for both, the knobs
    // 8 px under a 52 px graph.
    f.row.setSize (280, 141);
    EXPECT_TRUE (f.row.graphArea().isEmpty());
    EXPECT_TRUE (f.row.isKnobRowVisible());

    f.row.setSize (280, 180);
    EXPECT_EQ (f.row.graphArea().getHeight(), 52);
    EXPECT_TRUE (f.row.isKnobRowVisible());
    EXPECT_EQ (f.row.getKnobRowBounds().getY(), f.row.graphArea().getBottom() + 8);
}

TEST (AdsrRow, ShortRowsPaintTheHandlesTheyHit)
{
    for (const int height : { 40, 44, 47 })
    {
        AdsrFixture f;
        f.row.setSize (280, height);
        // Without the well behind them, ink at the handle has to come from the curve and its
        // handles.
        f.row.setDrawsWell (false);
        ASSERT_FALSE (f.row.graphArea().isEmpty());
        const auto image = quarlow::test::paintImage (280, height, [&] (juce::Graphics& g) { f.row.paint (g); });
        const auto p1 = f.row.handlePositions()[0].toInt();
        // The handle's centre could fall past the image's edge, where getPixelAt gives a
        // transparent pixel, so the point is brought inside first.
        EXPECT_GT (image.getPixelAt (juce::jlimit (0, 279, p1.x), juce::jlimit (0, height - 1, p1.y)).getAlpha(), 0) << height;
    }
}
} // namespace
