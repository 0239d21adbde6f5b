/*
 * Pins down the layout, timing and colours of three widgets: stacked messages that fade and delete
 * themselves, a centred placeholder block with an optional button, and a level bar with a held
 * peak. Toast timing runs on the real message loop, so those cases pump messages until a condition
 * holds and follow a toast through a handle that turns null once it is deleted. The meter cases
 * call tick by hand and pump nothing, which keeps their tick counts repeatable.
 */
#include "ComponentSearch.h"
#include "RepaintSpy.h"
#include "UiTestSupport.h"
#include "tessik/widgets/EmptyState.h"
#include "tessik/widgets/PeakLevelMeter.h"
#include "tessik/widgets/Toast.h"

#include <cmath>
#include <limits>

namespace
{
using namespace tessik::widgets;
using quarlow::test::pumpMessagesUntil;

TEST (Toast, StacksUpwardsAndExpiresAfterItsTime)
{
    juce::Component parent;
    parent.setSize (300, 400);
    auto first = Toast::show (parent, "LFO 1 now modulates Filter Cutoff", Toast::Tone::success, 100);
    ASSERT_NE (first.getComponent(), nullptr);
    // A toast keeps its 452 px width in a 300 px parent: centred on x 150 it starts at -76. Its
    // bottom edge, 328 + 48 = 376, stays 24 px above the parent's.
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (150 - 226, 328, 452, 48));
    EXPECT_FALSE (first->getWantsKeyboardFocus());

    auto second = Toast::show (parent, "Copied", Toast::Tone::neutral, 600);
    // The newcomer takes the bottom place; the older toast moves up by one height and a gap, 48 +
    // 8, from 328 to 272.
    EXPECT_EQ (first->getY(), 328 - 56);
    EXPECT_EQ (second->getY(), 328);

    // The first fades after its time and is then deleted; the second, with a longer time, lives on.
    EXPECT_FALSE (first->isFading());
    // The null check comes first because the toast may fade and be deleted between two polls.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return first.getComponent() == nullptr || first->isFading(); }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return first.getComponent() == nullptr; }));
    ASSERT_NE (second.getComponent(), nullptr);
    EXPECT_FALSE (second->isFading());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return second.getComponent() == nullptr; }));
    EXPECT_TRUE (quarlow::test::findAll<Toast> (parent).empty());
}

TEST (Toast, NegativeDurationsAndADeletedParentAreHarmless)
{
    auto parent = std::make_unique<juce::Component>();
    parent->setSize (600, 300);
    auto toast = Toast::show (*parent, "Failed", Toast::Tone::error, -50);
    EXPECT_EQ (toast->getDurationMs(), 0);
    // A JUCE parent does not delete its children, so the toast has to go by itself once its parent
    // is gone.
    parent.reset();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return toast.getComponent() == nullptr; }));

    EXPECT_EQ (Toast::textColour (Toast::Tone::warning), tessik::theme::activeTheme().colour (tessik::theme::ColourRole::semanticWarn));
    EXPECT_EQ (Toast::textColour (Toast::Tone::error), tessik::theme::activeTheme().colour (tessik::theme::ColourRole::semanticError));
}

TEST (EmptyState, BlockLayoutAndTheActionButton)
{
    EmptyState state;
    state.setSize (600, 400);
    state.setTitle ("No modulation routes");
    // Centred both ways: x = (600 - 336) / 2 = 132 and y = (400 - 24) / 2 = 188.
    EXPECT_EQ (state.blockBounds(), juce::Rectangle<int> (132, 188, 336, 24));

    state.setMessage (juce::String::repeatedString ("Drag a source onto a knob to create a route. ", 12));
    // The text needs far more than three lines at this width, so 72 is a cap of three lines of 24.
    EXPECT_EQ (state.messageHeight (336), 72);
    state.setMessage ("One line.");
    EXPECT_EQ (state.messageHeight (336), 24);
    EXPECT_EQ (state.messageHeight (0), 0);

    int actions = 0;
    state.onAction = [&] { ++actions; };
    state.setActionText ("Go");
    ASSERT_NE (state.getActionButton(), nullptr);
    EXPECT_EQ (state.getActionButton()->getWidth(), 96);
    state.setActionText ("Show me now!");
    EXPECT_EQ (state.getActionButton()->getWidth(), 120);
    const auto block = state.blockBounds();
    // Title 24, gap 4 and message 24 make 52; the button adds 56, of which the first 12 are a gap.
    // The block of 108 starts at y 146, the button at 210.
    EXPECT_EQ (block.getHeight(), 24 + 24 + 4 + 56);
    EXPECT_EQ (state.getActionButton()->getY(), block.getY() + 52 + 12);
    EXPECT_EQ (state.getActionButton()->getBounds().getCentreX(), 300);

    state.getActionButton()->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return actions == 1; }));
    state.setActionText ({});
    EXPECT_EQ (state.getActionButton(), nullptr);

    state.setIcon ([] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour)
                   {
                       g.setColour (colour);
                       g.fillRect (area);
                   });
    // The button's 56 are gone with its text; the icon adds 44 to the 52 of title, gap and
    // message.
    EXPECT_EQ (state.blockBounds().getHeight(), 68 + 24 + 4);
    state.setSize (100, 50);
    // Centring would give y = (50 - 96) / 2 = -23; it is held at 0, so the block runs past the
    // bottom edge instead of losing its top.
    EXPECT_EQ (state.blockBounds(), juce::Rectangle<int> (0, 0, 100, 96));
    quarlow::test::paintImage (100, 50, [&] (juce::Graphics& g) { state.paint (g); });
}

TEST (PeakLevelMeter, LevelsColoursAndBallistics)
{
    PeakLevelMeter meter;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Levels are held within -120 to 6 dB. Every non-finite reading counts as silence, plus
    // infinity too, rather than as full scale.
    const std::pair<float, float> levels[] = { { 12.0f, 6.0f }, { -200.0f, -120.0f }, { -3.0f, -3.0f }, { nan, -120.0f },
                                               { inf, -120.0f }, { -inf, -120.0f } };
    for (auto [in, stored] : levels)
    {
        meter.setLevelDb (in);
        EXPECT_EQ (meter.getTargetLevel(), stored) << in;
    }

    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    EXPECT_EQ (meter.levelColour (-6.0f), theme.colour (ColourRole::semanticWarn));
    EXPECT_EQ (meter.levelColour (-0.5f), theme.colour (ColourRole::semanticError));
    EXPECT_EQ (meter.levelColour (-6.1f), theme.colour (ColourRole::accentDisplay));

    // Rises at once, falls 0.6 dB a tick; the peak holds 60 ticks, then falls 0.2333 dB a tick but
    // never below the bar.
    meter.setLevelDb (-10.0f);
    meter.tick();
    EXPECT_EQ (meter.getDisplayedLevel(), -10.0f);
    meter.setLevelDb (-20.0f);
    // The bar needs 17 of these ticks for its 10 dB; all 60 together use up the peak's hold
    // without moving it.
    for (int i = 0; i < 60; ++i)
        meter.tick();
    EXPECT_NEAR (meter.getDisplayedLevel(), -20.0f, 1.0e-4f);
    EXPECT_EQ (meter.getPeakLevel(), -10.0f);
    meter.tick();
    EXPECT_NEAR (meter.getPeakLevel(), -10.233333f, 1.0e-4f);
    // Falling freely, the peak would reach about -33.6 dB in 100 ticks; the bar resting at -20
    // stops it.
    for (int i = 0; i < 100; ++i)
        meter.tick();
    EXPECT_NEAR (meter.getPeakLevel(), -20.0f, 1.0e-4f);

    // A broken reading does not stick: the bar falls back to silence.
    meter.setLevelDb (nan);
    for (int i = 0; i < 400; ++i)
        meter.tick();
    EXPECT_EQ (meter.getDisplayedLevel(), -120.0f);
    // In 400 ticks the peak can fall only about 93 dB, less than the 100 from -20 to silence, so
    // it is asked to be finite, not to have arrived.
    EXPECT_TRUE (std::isfinite (meter.getPeakLevel()));
}

TEST (PeakLevelMeter, RestsWithoutATimerUntilANewLevelArrives)
{
    // The editor hands the meter a level 20 times a second; while nothing plays nothing moves,
    // and the meter must not wake the window 60 times a second for it.
    PeakLevelMeter meter;
    EXPECT_FALSE (meter.isAnimating());
    meter.setLevelDb (-200.0f); // silence again
    EXPECT_FALSE (meter.isAnimating());

    meter.setLevelDb (-10.0f);
    EXPECT_TRUE (meter.isAnimating());
    meter.tick();
    EXPECT_FALSE (meter.isAnimating()); // bar and peak on the level at once

    meter.setLevelDb (-30.0f);
    EXPECT_TRUE (meter.isAnimating());
    int ticks = 0;
    // The limit of 1000 ends the loop if the meter should never come to rest.
    while (meter.isAnimating() && ticks < 1000)
    {
        meter.tick();
        ++ticks;
    }
    // The bar falls 20 dB in 34 ticks; the peak holds 60 and falls at 0.2333 dB a tick: 86 more.
    EXPECT_NEAR (ticks, 146, 1);
    EXPECT_EQ (meter.getDisplayedLevel(), -30.0f);
    EXPECT_EQ (meter.getPeakLevel(), -30.0f);
}

TEST (PeakLevelMeter, AMovingBarRepaintsOnlyTheRowsThatChange)
{
    // The meter moves 60 times a second while sound plays, and the header behind it repaints
    // wherever it does.
    PeakLevelMeter meter;
    meter.setBounds (0, 0, 12, 132);
    // JUCE drops repaint requests of an invisible component, so the spy would see nothing.
    meter.setVisible (true);
    meter.setLevelDb (-10.0f);
    meter.tick();
    // Attached after the first tick, so that the jump to -10 dB is not counted.
    auto& spy = quarlow::test::RepaintSpy::attach (meter);

    meter.setLevelDb (-12.0f); // falls 0.6 dB, the peak holds
    meter.tick();
    // 66 dB over 132 px is 2 px per dB, which puts -10 dB at y = 32. A fall of 0.6 dB moves the
    // edge 1.2 px; the repainted strip must cover both edges with a margin, from 30 or above to 35
    // or below.
    const float top = 132.0f * (1.0f - 50.0f / 66.0f); // -10 dB on a -60..+6 scale
    EXPECT_EQ (spy.requests, 1);
    EXPECT_FALSE (spy.whole);
    EXPECT_LE ((float) spy.area.getY(), top - 2.0f);
    EXPECT_GE ((float) spy.area.getBottom(), top + 3.0f);
    EXPECT_LE (spy.area.getHeight(), 10);

    spy.reset();
    meter.setLevelDb (-3.0f); // into the warning colour: the whole bar changes
    meter.tick();
    EXPECT_TRUE (spy.whole);
}

TEST (PeakLevelMeter, PaintsTheBarInTheLevelsColour)
{
    PeakLevelMeter meter;
    meter.setSize (12, 132);
    meter.setLevelDb (-3.0f);
    meter.tick();
    const auto image = quarlow::test::paintImage (12, 132, [&] (juce::Graphics& g) { meter.paint (g); });
    // Row 120 stands for -54 dB, far below the bar's top at row 18: the whole bar takes the colour
    // of its level, not each row its own.
    EXPECT_TRUE (quarlow::test::coloursNear (image.getPixelAt (6, 120),
                                             tessik::theme::activeTheme().colour (tessik::theme::ColourRole::semanticWarn), 2));
    meter.setSize (0, 0);
    quarlow::test::paintImage (1, 1, [&] (juce::Graphics& g) { meter.paint (g); });
}
} // namespace
