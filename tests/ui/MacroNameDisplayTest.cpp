// A macro name is the player's or a preset's and may hold any character. Wherever the editor
// draws it (the Perform page's card, the macro row, the Sound page's strip, the browser's
// snapshot of a preset file) it shows on one line without boxes; the sound and a preset saved
// from it keep the name byte for byte.
#include "DrawnText.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/views/MacroPerformanceCard.h"
#include "ui/views/PresetDetail.h"
#include "ui/widgets/MacroInlineStrip.h"
#include "ui/widgets/MacroRow.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::test::drawsOnOneLine;

juce::String ch (juce::juce_wchar c)
{
    return juce::String::charToString (c);
}

struct HostileName
{
    juce::String stored, shown;
};

// One per macro; the third has nothing drawable and shows as the macro's own number.
const HostileName hostileNames[4] = {
    { "G\tR\nO" + ch (0x01) + "W" + ch (0x7f), "G R OW" },
    { "Mo" + ch (0x202e) + "tion" + ch (0x2066), "Motion" },
    { "\r\n" + ch (0x1b), "" },
    { "Air" + ch (0x85) + ch (0x2028) + "Top" + ch (0x9b), "Air Top" },
};
} // namespace

TEST (MacroNameDisplay, HostileNamesAreDrawnOnOneLineAndKeptByteForByte)
{
    QuarlowAudioProcessor processor;
    for (int m = 0; m < 4; ++m)
        processor.setMacroName (m, hostileNames[m].stored);

    quarlow::ui::widgets::MacroInlineStrip strip (processor);
    strip.refreshNames();
    const auto presetXml = processor.createPresetXml();
    ASSERT_NE (presetXml, nullptr);
    // The snapshot reads the file as saved, upper-cased as it shows every macro name.
    const auto saved = juce::parseXML (presetXml->toString());
    ASSERT_NE (saved, nullptr);
    quarlow::presets::PresetEntry entry;
    entry.xml = "hostile.xml";
    const auto snapshot = quarlow::ui::views::parsePresetDetail (entry, saved.get());

    for (int m = 0; m < 4; ++m)
    {
        const auto& name = hostileNames[m];
        SCOPED_TRACE (name.stored.quoted());
        const auto fallback = "M" + juce::String (m + 1);

        quarlow::ui::widgets::MacroPerformanceCard card (processor, m);
        quarlow::ui::widgets::MacroRow row (processor, m);
        row.refresh();
        const struct
        {
            const char* where;
            juce::String drawn, expected;
        } places[] = {
            { "perform card", card.getNameLabel().getText(), name.shown.isEmpty() ? fallback : name.shown },
            { "macro row", row.getNameLabel().getText(), name.shown },
            { "sound page strip", strip.getKnob (m).getLabel(), name.shown.isEmpty() ? fallback : name.shown },
            { "browser snapshot", snapshot.macros[(size_t) m].name, name.shown.toUpperCase() },
        };
        for (const auto& place : places)
        {
            EXPECT_TRUE (drawsOnOneLine (place.drawn)) << place.where << ": " << place.drawn.quoted();
            EXPECT_EQ (place.drawn, place.expected) << place.where;
        }

        EXPECT_EQ (processor.getMacroName (m), name.stored);
        const auto* macros = saved->getChildByName ("MACROS");
        ASSERT_NE (macros, nullptr);
        const auto* macro = macros->getChildElement (m);
        ASSERT_NE (macro, nullptr);
        EXPECT_EQ (macro->getStringAttribute ("name"), name.stored) << "the saved preset";
    }
}
