/*
 * Checks the oscillator wave displays against the engine's evaluatePdWave and against the
 * parameters they edit. Tests write a parameter with setPlain, act on a view by simulated mouse or
 * by calling its handlers, and read the stored value back. HostGestureLog counts the begins and
 * changes of a parameter, so a test can tell an edit from no edit and an open gesture from a
 * closed one. DcwVisualiser takes up new values when refreshCurves is called; the strip's cells
 * are checked for a new wave after deliver has run.
 */
#include "dsp/oscillators/PdWave.h"
#include "MatrixTestSupport.h"
#include "MouseSimulation.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/DcwVisualiser.h"
#include "ui/widgets/WaveIcons.h"
#include "ui/widgets/WaveStrip.h"
#include "UiTestSupport.h"

#include <cstring>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::setPlain;
using quarlow::test::deliver;

int waveOf (QuarlowAudioProcessor& p, int osc)
{
    return juce::roundToInt (p.apvts.getRawParameterValue ("osc" + juce::String (osc) + "Wave")->load());
}

// Suits paths made of straight lines, where x1, y1 is the point itself; for a curve it would be a
// control point.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN matches a NaN with the same bits.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

TEST (DcwVisualiser, BothCurvesAreTheEnginesWaveBitForBit)
{
    QuarlowAudioProcessor processor;
    for (int osc = 1; osc <= 2; ++osc)
    {
        DcwVisualiser view (processor.apvts, osc);
        const auto prefix = "osc" + juce::String (osc);
        for (int wave = 0; wave < 10; ++wave)
            for (const auto depth : { 0.0f, 0.37f, 1.0f })
            {
                setPlain (processor, prefix + "Wave", (float) wave);
                setPlain (processor, prefix + "DcwDepth", depth);
                view.refreshCurves();
                // The depth is read back because its way through the 0..1 range may change the
                // last bits of 0.37, and the curve is compared bit for bit with the wave at the
                // stored depth.
                const auto stored = processor.apvts.getRawParameterValue (prefix + "DcwDepth")->load();
                int mismatches = 0;
                for (int i = 0; i < 128; ++i)
                {
                    const auto phase = (float) i / 128.0f;
                    mismatches += ! sameBits (view.getNeutralCurve()[(size_t) i],
                                              quarlow::dsp::evaluatePdWave (wave, phase, 0.0f, quarlow::dsp::kPdResonanceRatio));
                    mismatches += ! sameBits (view.getShapedCurve()[(size_t) i],
                                              quarlow::dsp::evaluatePdWave (wave, phase, stored, quarlow::dsp::kPdResonanceRatio));
                }
                EXPECT_EQ (mismatches, 0) << "osc " << osc << " wave " << wave << " depth " << depth;
            }
    }
}

TEST (DcwVisualiser, SmallDepthMovesAreNotRedrawnAndADragOf75PixelsIsHalfTheRange)
{
    QuarlowAudioProcessor processor;
    DcwVisualiser view (processor.apvts, 1);
    setPlain (processor, "osc1Wave", 5.0f);
    setPlain (processor, "osc1DcwDepth", 0.5f);
    EXPECT_TRUE (view.refreshCurves());
    setPlain (processor, "osc1DcwDepth", 0.504f);
    EXPECT_FALSE (view.refreshCurves());
    // The move is measured from the depth last drawn, 0.5, and not from the last one seen: 0.506
    // is only 0.002 above 0.504 but 0.006 above 0.5. Small steps therefore add up until they are
    // drawn.
    setPlain (processor, "osc1DcwDepth", 0.506f);
    EXPECT_TRUE (view.refreshCurves());
    setPlain (processor, "osc1Wave", 6.0f);
    EXPECT_TRUE (view.refreshCurves()) << "a wave change always redraws";

    setPlain (processor, "osc1DcwDepth", 0.0f);
    HostGestureLog log (processor);
    quarlow::test::MouseDriver mouse (view);
    // Moving up 75 pixels, from y 90 to 15, adds 0.5, so the full range takes 150 pixels. Starting
    // from depth 0 lets the result be read as the distance moved.
    mouse.down ({ 50, 90 });
    mouse.drag ({ 50, 15 });
    mouse.up ({ 50, 15 });
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("osc1DcwDepth")->load(), 0.5f, 1.0e-6f);
    EXPECT_EQ (log.of ("osc1DcwDepth").begins, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();
}

TEST (DcwVisualiser, ADragCutShortByTheViewGoingEndsItsGesture)
{
    QuarlowAudioProcessor processor;
    // Held by a unique_ptr so that it can be destroyed in mid-drag. The mouse driver is built on
    // this view, so nothing may be sent through it after the reset.
    auto view = std::make_unique<DcwVisualiser> (processor.apvts, 2);
    HostGestureLog log (processor);
    quarlow::test::MouseDriver mouse (*view);
    mouse.down ({ 50, 90 });
    mouse.drag ({ 50, 60 });
    ASSERT_EQ (log.of ("osc2DcwDepth").begins, 1);

    view.reset(); // the editor closed while the mouse still holds the view
    EXPECT_TRUE (log.balanced()) << log.describe();
}

TEST (DcwVisualiser, ATinyViewDrawsOnlyItsWell)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "osc1DcwDepth", 0.8f);
    DcwVisualiser view (processor.apvts, 1);
    view.setSize (11, 40);
    const auto tiny = quarlow::test::paintComponent (view);
    view.setSize (60, 40);
    const auto full = quarlow::test::paintComponent (view);
    // The well is uniform in its middle; only a plot adds a curve through the middle row.
    int tinyColours = 0, fullColours = 0;
    // Columns 3 to 7 keep clear of the well's sides in the 11 pixel view; a curve crossing them
    // would change the colour along row 20.
    for (int x = 3; x < 8; ++x)
        tinyColours += tiny.getPixelAt (x, 20) != tiny.getPixelAt (3, 20);
    for (int x = 5; x < 55; ++x)
        fullColours += full.getPixelAt (x, 20) != full.getPixelAt (2, 2);
    EXPECT_EQ (tinyColours, 0);
    EXPECT_GT (fullColours, 0);
}

TEST (WaveIcons, ComputedIconsFollowTheEnginesWaveAtRatioFour)
{
    for (const auto wave : { 5, 6, 7, 9 })
    {
        const auto points = pointsOf (waveIconPath (wave));
        ASSERT_EQ (points.size(), 40u);
        for (int i = 0; i < 40; ++i)
        {
            // 40 points make 39 steps, so the last one reaches phase 1 and x = 28. A value of 1 is
            // drawn at y = 4.5 - 4 = 0.5 and -1 at 8.5.
            const auto phase = (float) i / 39.0f;
            const auto expected = 4.5f - 4.0f * juce::jlimit (-1.0f, 1.0f, quarlow::dsp::evaluatePdWave (wave, phase, 0.38f, 4.0f));
            EXPECT_FLOAT_EQ (points[(size_t) i].y, expected) << "wave " << wave << " point " << i;
            EXPECT_FLOAT_EQ (points[(size_t) i].x, phase * 28.0f);
        }
    }
    // A wave number out of range falls back to icon 0. Wave 1 is not sampled like the four above:
    // its path has just 4 points.
    EXPECT_EQ (pointsOf (waveIconPath (42)), pointsOf (waveIconPath (0)));
    EXPECT_EQ (pointsOf (waveIconPath (1)).size(), 4u);
}

// The strip is built on the processor's parameters, so the processor has to be declared first.
struct StripFixture : ::testing::Test
{
    QuarlowAudioProcessor processor;
    WaveStrip strip { processor.apvts, 1 };
    // The card's room for the strip, with the strip's margin for its focus ring around it.
    StripFixture() { strip.setSize (296 + 2 * WaveStrip::focusMargin, 36 + 2 * WaveStrip::focusMargin); }
};

TEST_F (StripFixture, KeysAndWheelStepWithWrapAround)
{
    struct Case { int from; std::function<void()> act; int to; const char* what; };
    // Right and up go to the next of the ten waves, left and down to the previous one, and 9 and 0
    // are neighbours. The wheel runs against the up key: a positive delta steps back, so 0 becomes
    // 9. A delta of 0 must not count as either direction.
    const Case cases[] = {
        { 9, [&] { EXPECT_TRUE (strip.keyPressed (juce::KeyPress (juce::KeyPress::rightKey))); }, 0, "right from 9" },
        { 0, [&] { EXPECT_TRUE (strip.keyPressed (juce::KeyPress (juce::KeyPress::downKey))); }, 9, "down from 0" },
        { 4, [&] { EXPECT_TRUE (strip.keyPressed (juce::KeyPress (juce::KeyPress::upKey))); }, 5, "up from 4" },
        { 4, [&] { EXPECT_TRUE (strip.keyPressed (juce::KeyPress (juce::KeyPress::leftKey))); }, 3, "left from 4" },
        { 0, [&] { juce::MouseWheelDetails w {}; w.deltaY = 0.2f; strip.mouseWheelMove (quarlow::test::mouseEventAt (strip, { 5, 5 }), w); }, 9, "wheel up from 0" },
        { 9, [&] { juce::MouseWheelDetails w {}; w.deltaY = -0.2f; strip.mouseWheelMove (quarlow::test::mouseEventAt (strip, { 5, 5 }), w); }, 0, "wheel down from 9" },
        { 3, [&] { juce::MouseWheelDetails w {}; strip.mouseWheelMove (quarlow::test::mouseEventAt (strip, { 5, 5 }), w); }, 3, "no wheel delta" },
        { 3, [&] { EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('a'))); }, 3, "other key" },
    };
    for (const auto& c : cases)
    {
        setPlain (processor, "osc1Wave", (float) c.from);
        c.act();
        EXPECT_EQ (waveOf (processor, 1), c.to) << c.what;
    }
}

TEST_F (StripFixture, ADisabledStripIgnoresWheelAndKeys)
{
    setPlain (processor, "osc1Wave", 3.0f);
    strip.setEnabled (false);
    HostGestureLog log (processor);
    juce::MouseWheelDetails w {};
    w.deltaY = -0.2f;
    // The wheel over a cell reaches the strip through the cell.
    auto& cell = strip.getCell (4);
    cell.mouseWheelMove (quarlow::test::mouseEventAt (cell, { 5, 5 }), w);
    strip.mouseWheelMove (quarlow::test::mouseEventAt (strip, { 5, 5 }), w);
    EXPECT_FALSE (strip.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (waveOf (processor, 1), 3);
    // The value alone could hide a write of the same wave; a count of zero begins shows that no
    // edit was started.
    EXPECT_EQ (log.of ("osc1Wave").begins, 0);
}

TEST_F (StripFixture, CellReleaseSelectsOnlyInsideAndOnlyANewWave)
{
    setPlain (processor, "osc1Wave", 0.0f);
    // Brings the cells up to date with wave 0 before the clicks. The log is created afterwards, so
    // it does not count this preparation.
    deliver();
    HostGestureLog log (processor);

    auto& cell5 = strip.getCell (5);
    quarlow::test::MouseDriver mouse (cell5);
    mouse.down ({ 5, 5 });
    mouse.up ({ (float) cell5.getWidth() + 3.0f, 5 }); // released outside
    EXPECT_EQ (waveOf (processor, 1), 0);
    EXPECT_EQ (cell5.getState(), juce::Button::buttonNormal);

    mouse.click ({ 5, 5 });
    EXPECT_EQ (waveOf (processor, 1), 5);
    EXPECT_EQ (log.of ("osc1Wave").begins, 1);
    EXPECT_EQ (log.of ("osc1Wave").changes, 1);

    deliver();
    EXPECT_TRUE (cell5.getToggleState());
    EXPECT_FALSE (strip.getCell (0).getToggleState());

    mouse.click ({ 5, 5 }); // already selected: no gesture
    EXPECT_EQ (log.of ("osc1Wave").begins, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();

    // The mouse release path never fires the click as well: still exactly one write after the messages ran.
    quarlow::test::catchUp();
    EXPECT_EQ (log.of ("osc1Wave").changes, 1);

    strip.getCell (3).setEnabled (false);
    quarlow::test::MouseDriver disabled (strip.getCell (3));
    disabled.click ({ 5, 5 });
    EXPECT_EQ (waveOf (processor, 1), 5);
}

TEST_F (StripFixture, ReturnAndAnAccessibilityPressSelectTheCellsWave)
{
    setPlain (processor, "osc1Wave", 0.0f);
    juce::Component parent;
    parent.setSize (400, 100);
    parent.addAndMakeVisible (strip);
    parent.setVisible (true);

    // Button keeps keyPressed protected, so the call goes through Component. Return only posts a
    // click, which runs later in the message loop, hence the wait.
    EXPECT_TRUE (static_cast<juce::Component&> (strip.getCell (7)).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return waveOf (processor, 1) == 7; }));

    // A screen reader's press reaches a button as a triggered click (its handler exists only
    // on a desktop window).
    strip.getCell (2).triggerClick();
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return waveOf (processor, 1) == 2; }));
}

TEST_F (StripFixture, TwoRowsOfFiveEqualCellsAndTitles)
{
    EXPECT_EQ (strip.getTitle(), "Oscillator 1 wave selector");
    EXPECT_EQ (strip.getCell (0).getTitle(), "Sawtooth");
    EXPECT_EQ (strip.getCell (0).getTooltip(), "Sawtooth");
    const auto a = strip.getCell (0).getBounds();
    const auto b = strip.getCell (4).getBounds();
    const auto c = strip.getCell (5).getBounds();
    const int m = WaveStrip::focusMargin;
    // Five cells share 296 pixels with four gaps of 8: (296 - 32) / 5 = 52.8, hence the tolerance
    // of one pixel, while the fifth cell must end exactly at 296. Two rows of 14 and a gap of 8
    // fill the height of 36, so the second row starts at 22.
    EXPECT_EQ (a.getY(), m);
    EXPECT_EQ (a.getX(), m);
    EXPECT_EQ (a.getHeight(), 14);
    EXPECT_EQ (c.getY(), 22 + m);
    EXPECT_EQ (b.getRight(), 296 + m);
    EXPECT_NEAR (a.getWidth(), (296 - 32) / 5.0, 1.0);
    EXPECT_EQ (c.getX(), a.getX());
}

TEST (WaveCellPaint, DisabledCellsDrawNoOutlineAndASelectedIconUsesTheAccent)
{
    WaveCell cell (1);
    cell.setSize (56, 28);
    cell.setToggleState (true, juce::dontSendNotification);
    const auto on = quarlow::test::paintComponent (cell);
    // The cell stays selected and keeps its size, so a difference between the two images comes
    // from being disabled alone.
    cell.setEnabled (false);
    const auto disabled = quarlow::test::paintComponent (cell);
    EXPECT_FALSE (quarlow::test::imagesEqual (on, disabled));
    // The icon of the square's upper run: accent while selected.
    const auto accent = quarlow::ui::token (quarlow::ui::Token::accentPrimary);
    bool found = false;
    for (int y = 0; y < 28 && ! found; ++y)
        for (int x = 0; x < 56 && ! found; ++x)
        {
            // Edge pixels blend the icon with what is behind it, so it is enough that one nearly
            // opaque pixel comes within 10 of the accent in each colour channel.
            const auto p = on.getPixelAt (x, y);
            found = std::abs (p.getRed() - accent.getRed()) < 10 && std::abs (p.getGreen() - accent.getGreen()) < 10
                    && std::abs (p.getBlue() - accent.getBlue()) < 10 && p.getAlpha() > 240;
        }
    EXPECT_TRUE (found);
}
} // namespace
