/*
 * Checks the header bar: the texts it makes from numbers, the tempo it shows, its limits, the
 * preset counter and its layout. The text test calls the formatters directly; the others build a
 * header on a fresh processor, or paint a part of it, and read back what its chips, meter and
 * navigator hold. The tempo test calls refreshBpm after each change of a parameter or of the
 * host's tempo, before it reads the chip.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "ui/FormatNumber.h"
#include "ui/Header.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::test::setPlain;
using quarlow::ui::Header;

// The trailing flags of formatNumber, as the rows show them, ask in turn for a plus on positive
// values, the typographic minus and a plus on zero. The second argument fixes the decimals, but 0
// keeps as many as three and drops trailing zeros: 123.4567 gives 123.457 and 12.0 gives 12.
TEST (Header, NumbersTempoAndGainTexts)
{
    using quarlow::ui::formatNumber;
    const juce::String unicodeMinus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    struct Case
    {
        juce::String text;
        juce::String expected;
    };
    for (const auto& c : std::initializer_list<Case> {
             { formatNumber (0.0, 1, true), "0.0" },
             { formatNumber (0.0, 1, true, false, true), "+0.0" },
             { formatNumber (2.5, 2, true), "+2.50" },
             { formatNumber (-6.0, 1), "-6.0" },
             { formatNumber (-6.0, 1, false, true), unicodeMinus + "6.0" },
             { formatNumber (123.4567, 0), "123.457" },
             { formatNumber (12.0, 0), "12" },
             { formatNumber (12.25, 0), "12.25" },
             { formatNumber (-0.5, 0), "-0.5" },
             { Header::formatTempo (99.5), "99.5" },
             { Header::formatTempo (120.0), "120" },
             { Header::formatGain (-59.5), "OFF" },
             { Header::formatGain (-80.0), "OFF" },
             { Header::formatGain (-6.0), "-6.0 dB" },
             { Header::formatGain (0.0), "0.0 dB" },
         })
        EXPECT_EQ (c.text, c.expected);
}

struct TempoPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

TEST (Header, SyncedTempoShowsWhatTheHostLastReported)
{
    QuarlowAudioProcessor processor;
    Header header (processor);
    setPlain (processor, "lfoSyncBpm", 97.0f);
    header.refreshBpm();
    EXPECT_EQ (header.getBpmChip().paintSpec().label, "BPM");
    EXPECT_TRUE (header.getBpmChip().isEnabled());
    EXPECT_EQ (header.getBpmChip().paintSpec().valueText, "97.0");

    // With an LFO synced the host's tempo rules, so the chip is locked; until a host has reported
    // one it goes on showing lfoSyncBpm.
    setPlain (processor, "lfo1Sync", 1.0f);
    header.refreshBpm();
    EXPECT_EQ (header.getBpmChip().paintSpec().label, "SYNC");
    EXPECT_FALSE (header.getBpmChip().isEnabled());
    EXPECT_EQ (header.getBpmChip().paintSpec().valueText, "97.0"); // no host tempo yet

    TempoPlayHead playHead;
    playHead.info.setBpm (128.0);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // Taken away before the header is refreshed, so the 128 must have been kept from the processed
    // block. It also leaves the processor no pointer to a play head that is destroyed before it.
    processor.setPlayHead (nullptr);
    header.refreshBpm();
    EXPECT_EQ (header.getBpmChip().paintSpec().valueText, "128");
    EXPECT_EQ (header.getBpmChip().getTooltip(), "Host tempo (read-only while sync is active)");
}

TEST (Header, ReadoutsKeepToTheirLimits)
{
    QuarlowAudioProcessor processor;
    Header header (processor);
    header.setOutputLevel (-200.0f);
    EXPECT_EQ (header.getMeter().getTargetLevel(), -120.0f);
    header.setOutputLevel (40.0f);
    EXPECT_EQ (header.getMeter().getTargetLevel(), 6.0f);
    // Place 0 of 0 is shown as 1 of 1.
    header.setPresetPlace ({}, 0, 0);
    EXPECT_EQ (header.getNavigator().counterText(), "01 / 01");
    header.setPresetPlace ({}, 3, 12);
    EXPECT_EQ (header.getNavigator().counterText(), "03 / 12");

    int menus = 0, previous = 0;
    juce::Component* compared = nullptr;
    header.onMenu = [&] { ++menus; };
    header.onCompare = [&] (juce::Component& anchor) { compared = &anchor; };
    header.getMenuButton().triggerClick();
    header.getCompareButton().triggerClick();
    header.getManageButton().triggerClick(); // no callback set: nothing
    header.getNavigator().getPreviousButton().triggerClick();
    quarlow::test::catchUp();
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (compared, &header.getCompareButton());
    // triggerClick only posts the click, and catchUp delivers it. Setting this callback after that
    // keeps the earlier press, made with none set, out of the count.
    header.onPrevious = [&] { ++previous; };
    header.getNavigator().getPreviousButton().triggerClick();
    quarlow::test::catchUp();
    EXPECT_EQ (previous, 1);
}

// A preset's place in its list: the factory list unnamed, another list by name, and no number
// for a preset outside any list, or how far the list is read while its place is not known yet;
// the arrows are off only while there is no list to step through.
TEST (Header, ShowsThePresetsPlaceInItsList)
{
    QuarlowAudioProcessor processor;
    Header header (processor);
    struct Row
    {
        const char* list;
        int index, count;
        bool canStep;
        const char* progress;
        const char* shown;
    };
    // Index 0 is raised to 1 in the unnamed list, but in a named one it means that the place is
    // not known, and the progress text, if there is one, takes the number's stead.
    const Row rows[] = {
        { "", 1, 128, true, "", "01 / 128" },
        { "", 0, 128, true, "", "01 / 128" },
        { "USER", 3, 7, true, "", "USER 03 / 07" },
        { "USER", 0, 7, false, "", "USER" },
        { "USER", 0, 0, false, "", "USER" },
        { "USER", 0, 0, false, "READING 42%", "USER READING 42%" },
        { "USER", 3, 7, true, "READING 42%", "USER 03 / 07" }, // a place known from the last list stands
        { "", 5, 12, true, "", "05 / 12" },
    };
    // One header takes the rows in turn, so each call must also clear what the row before left
    // behind, such as the name USER before the last row.
    for (const auto& row : rows)
    {
        header.setPresetPlace (row.list, row.index, row.count, row.canStep, row.progress);
        auto& navigator = header.getNavigator();
        EXPECT_EQ (navigator.counterText(), row.shown);
        EXPECT_EQ (navigator.getPreviousButton().isEnabled(), row.canStep) << row.shown;
        EXPECT_EQ (navigator.getNextButton().isEnabled(), row.canStep) << row.shown;
    }
}

TEST (Header, LaysOutAtItsBaseSize)
{
    QuarlowAudioProcessor processor;
    Header header (processor);
    header.setBounds (16, 16, 1336, 32);
    EXPECT_EQ (header.getNavigator().getBounds(), juce::Rectangle<int> (224, 0, 552, 32));
    // Positions are relative to the header, whatever its own offset of 16: the chip ends at 1312,
    // 8 px before the meter, and the meter ends at 1336, the header's right edge.
    EXPECT_EQ (header.getMasterChip().getBounds(), juce::Rectangle<int> (1120, 0, 192, 32));
    EXPECT_EQ (header.getMeter().getBounds(), juce::Rectangle<int> (1320, 0, 16, 32));

    // The three bars: top, middle and bottom of an 18 px square centred in the button.
    const auto bars = quarlow::test::paintImage (48, 32, [] (juce::Graphics& g)
                                                 { Header::MenuButton::paintBars (g, { 0.0f, 0.0f, 48.0f, 32.0f }, juce::Colours::white); });
    // Centred means (48 - 18) / 2 = 15 across and (32 - 18) / 2 = 7 down.
    EXPECT_EQ (quarlow::test::inkBounds (bars), juce::Rectangle<int> (15, 7, 18, 18));
}
} // namespace
