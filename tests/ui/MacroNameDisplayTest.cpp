// A macro name is the player's or a preset's and may hold any character. Wherever the editor
// draws it (the Perform page's card, the macro row, the Sound page's strip, the browser's
// snapshot of a preset file) it shows on one line without boxes; the sound and a preset saved
// from it keep the name byte for byte.
#include "DrawnText.h"
#include "GlyphCoverage.h"
#include "ThemeTokenFixture.h"
#include "UiTestSupport.h"
#include "ValueControlTestSupport.h"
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

// A name being edited on the Perform page's card and in the macro row: what is typed (a mark or
// an override an input method sends) or pasted (a name copied with tabs, line ends and controls)
// stays out of the field, a line or tab control becoming one space, so no character of it draws
// as a box; the name committed is the text the field showed. A name opened for editing and left
// as it was keeps its hidden characters.
TEST (MacroNameDisplay, ANameBeingEditedTakesNoCharacterThatDrawsAsABox)
{
    const juce::String stored = "Mo" + ch (0x202e) + "tion";
    for (const bool onCard : { true, false })
    {
        SCOPED_TRACE (onCard ? "perform card" : "macro row");
        QuarlowAudioProcessor processor;
        processor.setMacroName (0, stored);
        quarlow::ui::widgets::MacroPerformanceCard card (processor, 0);
        quarlow::ui::widgets::MacroRow row (processor, 0);
        row.refresh();
        auto& label = onCard ? card.getNameLabel() : row.getNameLabel();
        label.setSize (120, 20);

        // Opened and closed untouched: the sound keeps its name byte for byte.
        label.showEditor();
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        EXPECT_EQ (label.getCurrentTextEditor()->getText(), "Motion") << "opens on the name as it shows";
        label.hideEditor (false);
        EXPECT_EQ (processor.getMacroName (0), stored);

        label.showEditor();
        auto* field = label.getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        field->moveCaretToEnd (false);
        const auto type = [field] (juce::juce_wchar c) { field->keyPressed (juce::KeyPress (0, {}, c)); };
        for (const auto c : { (juce::juce_wchar) 0x202e, (juce::juce_wchar) 'X', (juce::juce_wchar) 0x200f, (juce::juce_wchar) 0x2066 })
            type (c);
        field->insertTextAtCaret ("\tDeep" + ch (0x01) + "\r\n" + ch (0x1b) + "Air" + ch (0x7f) + ch (0x9b) + ch (0x2069)); // a paste
        type (0x2028);
        const juce::String shown = "MotionX Deep Air";
        EXPECT_EQ (field->getText(), shown + " ");
        EXPECT_TRUE (quarlow::test::drawsOnOneLine (field->getText())) << field->getText().quoted();
        EXPECT_EQ (quarlow::test::charactersWithoutGlyph (field->getFont().getTypefacePtr(), field->getText()), juce::StringArray());

        quarlow::test::pressKey (*field, juce::KeyPress::returnKey);
        quarlow::test::catchUp();
        EXPECT_EQ (label.getCurrentTextEditor(), nullptr);
        EXPECT_EQ (processor.getMacroName (0), shown);
    }
}

// The card's name field takes its colours from the theme as it opens: one opened after a theme
// change must not keep the look the card was made in (a dark field, its caret lost, in a light
// theme).
namespace
{
class MacroNameField : public quarlow::test::ThemeTokenFixture
{
};
} // namespace

TEST_F (MacroNameField, OpensInTheColoursOfTheThemeShowingThen)
{
    using quarlow::ui::Token;
    QuarlowAudioProcessor processor;
    quarlow::ui::widgets::MacroPerformanceCard card (processor, 0);
    auto& label = card.getNameLabel();
    label.setSize (120, 20);

    const juce::Colour text (0xff101418), background (0xffe4ecee), outline (0xff2a6f97);
    quarlow::ui::setToken (Token::textPrimary, text);
    quarlow::ui::setToken (Token::bgSurface2, background);
    quarlow::ui::setToken (Token::accentSelection, outline);
    label.showEditor();
    auto* field = label.getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->findColour (juce::TextEditor::textColourId), text);
    EXPECT_EQ (field->findColour (juce::TextEditor::backgroundColourId), background);
    EXPECT_EQ (field->findColour (juce::TextEditor::focusedOutlineColourId), outline);
    label.hideEditor (true);
}
