/*
 * Checks the envelopes panel on a real processor: how times are written, which parameters its
 * cards follow, how the oscillator chips switch cards and where everything is placed. Each test of
 * the panel itself builds its own processor, acts on the panel or the parameters and reads the
 * result through the panel's getters. The two DCW cards share one place in the layout, and the
 * chips decide which one is visible.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/EnvelopesPanel.h"

namespace
{
using namespace quarlow::ui::widgets;

TEST (EnvelopesPanel, TimeTexts)
{
    // The unit is picked from the value before rounding: 0.9996 s is under one second, so it stays
    // in milliseconds, and its 999.6 rounds to 1000ms.
    const std::pair<double, const char*> rows[] = { { 0.5, "500ms" }, { 1.0, "1.0s" }, { 0.9996, "1000ms" }, { 0.0, "0ms" }, { 8.0, "8.0s" } };
    for (const auto& [seconds, text] : rows)
        EXPECT_EQ (envelopeTimeText (seconds), text) << seconds;
}

TEST (EnvelopesPanel, CardsBindTheirEnvelopesAndDescribeThem)
{
    QuarlowAudioProcessor processor;
    EnvelopesPanel panel (processor.apvts, processor);
    struct Row
    {
        EnvelopeCard& card;
        const char* prefix;
        const char* title;
    };
    const Row rows[] = { { panel.getAmpCard(), "amp", "Amplifier" },
                         { panel.getFilterCard(), "filter", "Filter" },
                         { panel.getDcwCard (1), "osc1Dcw", "OSC A phase distortion" },
                         { panel.getDcwCard (2), "osc2Dcw", "OSC B phase distortion" } };
    const char* stages[] = { "Attack", "Decay", "Sustain", "Release" };
    for (const auto& r : rows)
        for (int i = 0; i < 4; ++i)
        {
            auto& field = r.card.getField (i);
            // The parameter id is the prefix and the stage joined, such as osc1DcwAttack.
            const auto id = juce::String (r.prefix) + stages[i];
            EXPECT_EQ (field.getLabel(), juce::String::charToString (stages[i][0])) << id;
            EXPECT_EQ (field.getKind(), 5);
            // The field follows its own parameter.
            quarlow::test::setPlain (processor, id, i == 2 ? 0.25f : 0.5f);
            EXPECT_NEAR (field.getValue(), i == 2 ? 0.25 : 0.5, 1e-4) << id;
            EXPECT_TRUE (field.getTooltip().contains (juce::String (r.title) + " envelope " + juce::String (stages[i]).toLowerCase()))
                << field.getTooltip();
        }
}

TEST (EnvelopesPanel, OscChipsSwapTheDcwCardsWithoutTouchingParameters)
{
    QuarlowAudioProcessor processor;
    EnvelopesPanel panel (processor.apvts, processor);
    EXPECT_TRUE (panel.getDcwCard (1).isVisible());
    EXPECT_FALSE (panel.getDcwCard (2).isVisible());
    EXPECT_TRUE (panel.getOscChip (1).isSelected());

    // The log starts after the panel is built, so its zero covers the chip's click alone.
    quarlow::test::HostGestureLog log (processor);
    panel.getOscChip (2).onClick();
    EXPECT_FALSE (panel.getDcwCard (1).isVisible());
    EXPECT_TRUE (panel.getDcwCard (2).isVisible());
    EXPECT_TRUE (panel.getOscChip (2).isSelected());
    EXPECT_FALSE (panel.getOscChip (1).isSelected());
    EXPECT_EQ (log.totalChanges(), 0);

    // The chosen oscillator belongs to the panel and not to the processor: a second panel on the
    // same processor still opens on the first one.
    EnvelopesPanel again (processor.apvts, processor);
    EXPECT_TRUE (again.getDcwCard (1).isVisible());
}

TEST (EnvelopesPanel, ThreeColumnsWithDividersInTheGaps)
{
    QuarlowAudioProcessor processor;
    EnvelopesPanel panel (processor.apvts, processor);
    panel.setSize (420, 300);
    // (420 - 114) / 3 = 102 px columns from x = 24, 33 px apart.
    EXPECT_EQ (panel.getAmpCard().getX(), 24);
    // The 114 px are 24 px at each side and two gaps of 33 px.
    EXPECT_EQ (panel.getAmpCard().getWidth(), 102);
    EXPECT_EQ (panel.getFilterCard().getX(), 24 + 135);
    EXPECT_EQ (panel.getDcwCard (1).getBounds(), panel.getDcwCard (2).getBounds());
    // The gap runs from 126 to 159; the 1 px line at 142 has 16 px on either side. Its height is
    // 300 less 16 px at top and bottom.
    EXPECT_EQ (panel.getDividers()[0], juce::Rectangle<int> (24 + 102 + 16, 16, 1, 268));
    EXPECT_EQ (panel.getVelocityField().getWidth(), 51);
    EXPECT_EQ (panel.getOscChip (2).getRight(), panel.getDcwCard (1).getRight());

    // The full canvas slot: every field has room for its text, nothing leaves the panel.
    panel.setSize (1336, 328);
    for (auto* card : { &panel.getAmpCard(), &panel.getFilterCard(), &panel.getDcwCard (1) })
    {
        EXPECT_TRUE (panel.getLocalBounds().contains (card->getBounds()));
        EXPECT_GT (card->getAdsrRow().getHeight(), 52);
        for (int i = 0; i < 4; ++i)
            EXPECT_GE (card->getField (i).getWidth(), 48);
    }

    // Too small: children stay where they were.
    const auto before = panel.getAmpCard().getBounds();
    // 48 px less the 114 px of margins and gaps leaves no width for a column.
    panel.setSize (48, 200);
    EXPECT_EQ (panel.getAmpCard().getBounds(), before);
}
} // namespace
