/*
 * Checks the built-in themes against a table of expected colours, and checks how the brightness
 * and contrast adjustments change them. Each test loads a theme with applyBuiltInTheme, which
 * writes into one shared active token set, and reads the result back through token or
 * currentTokenSet. Since adjustments change that set in place, a theme has to be loaded before
 * adjusting it and loaded again before an adjustment that must not build on the last one. Table
 * rows reach their tokens by name through tokenNamed, while control tokens without a row are
 * compared in expectDerivedTokens with the tokens they follow.
 */
#include "ThemeTokenFixture.h"
#include "ui/themes/AppearanceAdjustments.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/PaletteValidation.h"

namespace
{
using namespace quarlow::ui;

// Turns a table name such as "bg.ground" into its enum value by comparing it with tokenName for
// each value below Token::count. Rows are therefore matched by name, and their order in the table
// does not have to follow the enum.
Token tokenNamed (const juce::String& name)
{
    for (int i = 0; i < static_cast<int> (Token::count); ++i)
        if (name == tokenName (static_cast<Token> (i)))
            return static_cast<Token> (i);
    // ADD_FAILURE records the failure but does not leave the function, so a value still has to be
    // returned. Token::count marks "not found", as the loop never returns it for a match.
    ADD_FAILURE() << "no token " << name;
    return Token::count;
}

// Formats a colour as eight upper-case AARRGGBB digits for failure messages. The padding restores
// leading zeros that the conversion drops: 0x0800FF00 comes out as 800ff00 and ends as 0800FF00.
juce::String hex (juce::Colour c)
{
    return juce::String::toHexString ((int) c.getARGB()).paddedLeft ('0', 8).toUpperCase();
}

// Each colour channel within one step of the expected opaque RRGGBB value.
::testing::AssertionResult nearColour (juce::Colour actual, juce::uint32 rgb)
{
    // The expected values carry no alpha, so the OR makes them opaque: 0x2C3034 becomes
    // 0xFF2C3034. The alpha check below is exact, and only red, green and blue get the tolerance
    // of one. The channel differences are computed as int, so a negative one is handled by
    // std::abs.
    const juce::Colour expected (0xff000000u | rgb);
    if (actual.getAlpha() == 255 && std::abs (actual.getRed() - expected.getRed()) <= 1
        && std::abs (actual.getGreen() - expected.getGreen()) <= 1 && std::abs (actual.getBlue() - expected.getBlue()) <= 1)
        return ::testing::AssertionSuccess();
    // Both colours go into the message because a plain boolean check would not show which channel
    // is off.
    return ::testing::AssertionFailure() << hex (actual) << " is not within 1 of " << hex (expected);
}

// The published table, column pairs per theme in row order: dark variant, light variant.
struct TableRow
{
    // Must match the text tokenName returns exactly, or tokenNamed reports a failure.
    const char* token;
    // Six themes with two variants each, as RRGGBB digits without a prefix. The column is theme *
    // 2, plus 1 for light, so the light variant of the sixth theme (index 5) is column 11.
    const char* colours[12];
};
// Holds only the tokens a theme sets directly. The control backgrounds, borders and marks for
// value, toggle, dropdown and button have no row, because they are derived from rows such as
// control.fill and control.border.
const TableRow table[] = {
    { "bg.ground", { "14181C", "F6FAF9", "180A02", "FBF2E2", "030508", "F2F5FC", "010805", "F2F9F4", "080909", "F4F8F7", "EAD9BE", "F5EDD6" } },
    { "bg.surface", { "1D2126", "E3ECEB", "271402", "ECE2CC", "07112A", "E4EAF8", "031408", "E0EFE4", "151716", "E4EEE9", "CFBFA0", "E8DCCA" } },
    { "bg.surface2", { "252A2F", "CDD9DA", "3A1D05", "DDD2BC", "0C1C3A", "D0D9EE", "06200F", "CAE3CE", "202422", "D0DFDA", "C8BA9C", "D5CEB8" } },
    { "bg.surface3", { "2D3339", "CFDEE1", "3A1D05", "D6DDD3", "0C1C3A", "E3D7DE", "082A15", "D1DDE4", "2B312E", "D5DBE6", "C8BA9C", "D0DDE2" } },
    { "bg.panel", { "14181C", "FAFDFB", "0E0601", "FEF8EE", "020308", "F8FAFF", "000602", "F8FCF8", "050606", "FAFCFB", "EFE5CE", "FBF6EA" } },
    { "border.hair", { "59626B", "6A8289", "8A4818", "9A7050", "2A5A90", "7088B0", "246038", "6A9070", "64726B", "7A9890", "3C3830", "3C3830" } },
    { "border.focus", { "747D87", "4D6001", "FFCC44", "C04A08", "00E8FF", "0040C0", "44FF88", "0A5218", "A0F0E0", "3D8870", "203818", "203818" } },
    { "text.primary", { "E6EBEF", "091515", "FFF4D8", "1A0C04", "EAF4FF", "080C18", "CCFFE0", "061008", "F0F4EF", "0A1210", "201A16", "1E1C18" } },
    { "text.secondary", { "B2B9C1", "283637", "EDBA7A", "4A2A10", "88B8D8", "283050", "66C888", "1C3820", "C5D0C8", "243830", "2A221C", "352F29" } },
    { "text.tertiary", { "B2B9BF", "293637", "D9A96F", "472C19", "8FADC4", "2E344C", "70B88D", "263C2A", "A9B4AD", "293A31", "29221D", "352F28" } },
    { "text.disabled", { "81878E", "5A6567", "967C52", "775A44", "667C90", "596478", "5A826C", "556D56", "79827C", "596A66", "585046", "665C51" } },
    { "accent.primary", { "C8F500", "556A00", "E87020", "B44808", "3A9AFF", "1455A0", "33FF80", "1A6828", "7FE0C4", "287060", "3A5030", "5A6A50" } },
    { "accent.display", { "9ABB29", "3A4900", "BA5010", "8C3408", "1A74E0", "0A3878", "00CC55", "0D5020", "57B99F", "185248", "304020", "4A6035" } },
    { "accent.primaryText", { "ECFF7A", "04130F", "FFE5A0", "1A0C04", "C0E0FF", "080C18", "AAFFD0", "061008", "ECFFF8", "0A1210", "2A2420", "1E1C18" } },
    { "accent.brand", { "C8F500", "4F5200", "D4A020", "A04020", "00CCFF", "005AAA", "33FF80", "1A6828", "A3B862", "3E6A60", "504020", "705A30" } },
    { "accent.hero", { "D7FF38", "4D6001", "FFCC44", "C05828", "00F0C8", "1E68B8", "88FF44", "228030", "7FE0C4", "308870", "3C3830", "3C3830" } },
    { "accent.selection", { "1A2700", "D4E0C4", "4A1A04", "F8DEC0", "061440", "C8DCF8", "013018", "C0E8C8", "073029", "C0E8DE", "B0C8D0", "B0C8D0" } },
    { "accent.modRing", { "55B9FF", "296995", "FFCC44", "A04828", "00E8FF", "0080A8", "00DDFF", "007058", "7FA8E8", "4A7AC0", "263B44", "4E6268" } },
    { "indicator.modulation", { "EBFCFC", "050E0D", "F5FAED", "0C0D06", "FFF4FE", "0F0A11", "EEFAFF", "050E10", "F2F9FF", "060D12", "050E0F", "050E0F" } },
    { "accent.ember", { "FF7A19", "A04F1A", "E04010", "C04010", "FF9040", "B85010", "FFAA22", "906000", "DBB35E", "987000", "7A4520", "7A4520" } },
    { "accent.live", { "FF3C76", "A03B53", "E04018", "901808", "FF4488", "A81840", "FF4444", "880018", "E26D65", "B04810", "304A28", "4A6035" } },
    { "semantic.warn", { "FFB23E", "926218", "D4A020", "9A6000", "FFAA30", "9A6800", "FFCC00", "8A6000", "DBB35E", "907000", "604820", "705A30" } },
    { "semantic.error", { "FF5E6B", "932F2F", "E04040", "8C2008", "FF4488", "901828", "FF4444", "881820", "E26D65", "882010", "5A2E2A", "7A332E" } },
    { "source.velocity", { "E0A540", "091515", "FFF4D8", "1A0C04", "EAF4FF", "080C18", "CCFFE0", "061008", "F0F4EF", "0A1210", "2A2420", "1E1C18" } },
    { "source.keyTrack", { "E07F6F", "2F4A51", "D4AA70", "583818", "6090C0", "404860", "4A8860", "305038", "BAC7BF", "385848", "504540", "484038" } },
    { "source.modWheel", { "DCB860", "05657C", "FFCC44", "A06018", "00E8FF", "0070A0", "00DDFF", "008058", "7FE0C4", "287060", "344248", "4E6268" } },
    { "source.aftertouch", { "E89770", "944171", "E87020", "C04010", "FF4488", "8800C0", "FF88AA", "800050", "E08CD2", "980880", "504020", "705A30" } },
    { "source.lfo", { "3FB8D9", "3A4900", "BA5010", "8C3408", "1A74E0", "0A3878", "00CC55", "0D5020", "57B99F", "185248", "304020", "4A6035" } },
    { "source.dcwA", { "26B49B", "385E8B", "D4A020", "8A6020", "00CCFF", "007080", "44DDAA", "008888", "A3B862", "4A7AC0", "263B44", "344248" } },
    { "source.dcwB", { "5BD0BC", "66508B", "F08A28", "9A4828", "6090FF", "1848A8", "88CC44", "005A70", "70C3DE", "357080", "5A2E2A", "5A2E2A" } },
    { "source.filterEnv", { "5C9FDA", "026359", "C0782C", "6A4018", "6A78E0", "2A2880", "88D820", "4A2A78", "7898C8", "2A4878", "2C2E48", "283050" } },
    { "source.ampEnv", { "9AA8E8", "35593F", "F8DCB0", "885028", "88B0F0", "305088", "B8E848", "6A4818", "A0B8D8", "506088", "3E2A1A", "3E2410" } },
    { "source.macro1", { "9E7BD8", "6F4376", "D04A52", "781820", "9858E8", "4A1080", "C040A0", "702030", "B07AC0", "582070", "502838", "5C2C40" } },
    { "source.macro2", { "C56AC8", "823655", "D85C68", "8A2A38", "9040D8", "6020A0", "D050B0", "481080", "C888D0", "784080", "4A1870", "3A2858" } },
    { "source.macro3", { "D970A3", "834337", "E88090", "A03A50", "C040D0", "8030A0", "FFAA22", "783008", "D080A0", "88406A", "6A2030", "683618" } },
    { "source.macro4", { "D86880", "774700", "F0A088", "B85040", "E060A8", "A0207A", "FF6644", "80501C", "C09080", "785040", "1F4838", "1F4C38" } },
    { "control.fill", { "0D2A2F", "CDD9DA", "3A1D05", "DDD2BC", "0C1C3A", "D0D9EE", "06200F", "CAE3CE", "202422", "D0DFDA", "C8BA9C", "D5CEB8" } },
    { "control.fillActive", { "063C3F", "B2C9CB", "521E05", "C8B898", "0F2850", "B8CCE8", "092E18", "A8CEB0", "2B312E", "B8D0C8", "A0C0C8", "B0C8D0" } },
    { "control.border", { "5B8F9E", "59767E", "A85A20", "B08050", "2A5A8A", "7090C0", "1E6640", "5A8060", "708078", "688E88", "3C3830", "3C3830" } },
    { "control.borderHover", { "79A3B2", "355D6B", "CC7830", "8A5828", "3A78B8", "5078B0", "2A8855", "3A6848", "8BA099", "487870", "5A5448", "5A5448" } },
    { "control.text", { "F7F5DD", "091515", "FFF4D8", "1A0C04", "EAF4FF", "080C18", "CCFFE0", "061008", "F0F4EF", "0A1210", "201A16", "1E1C18" } },
    { "control.value", { "9ABB29", "3A4900", "D4A020", "8C3408", "00CCFF", "0A3878", "00CC55", "0D5020", "7FE0C4", "185248", "304020", "4A6035" } },
};

// Adds nothing to the fixture and only gives these tests their own suite name.
class BuiltInThemesTest : public quarlow::test::ThemeTokenFixture
{
};

// Compares the derived control tokens with their sources in the active set, not with fixed
// colours, so it holds for whichever theme was loaded last. It uses EXPECT throughout, so one run
// reports every mismatch.
void expectDerivedTokens()
{
    const auto fill = token (Token::controlFill);
    // The cast selects the 8-bit overload of withAlpha. A bare int literal would be ambiguous
    // between that one and the float overload. 0xB8 is 184 of 255, about 72 percent opaque.
    EXPECT_EQ (token (Token::controlValueBg), fill.withAlpha ((juce::uint8) 0xB8));
    EXPECT_EQ (token (Token::controlToggleBg), fill.withAlpha ((juce::uint8) 0xC2));
    EXPECT_EQ (token (Token::controlDropdownBg), fill.withAlpha ((juce::uint8) 0xC7));
    // Unlike the three backgrounds above, the button uses the fill with its alpha unchanged.
    EXPECT_EQ (token (Token::controlButtonBg), fill);
    for (auto t : { Token::controlValueBgActive, Token::controlToggleBgActive, Token::controlDropdownBgActive, Token::controlButtonBgActive })
        EXPECT_EQ (token (t), token (Token::controlFillActive));
    for (auto t : { Token::controlValueBorder, Token::controlToggleBorder, Token::controlDropdownBorder, Token::controlButtonBorder })
        EXPECT_EQ (token (t), token (Token::controlBorder));
    // The marks do not share one source: value follows control.value, toggle and button follow the
    // primary accent, and dropdown follows the control text.
    EXPECT_EQ (token (Token::controlValueMark), token (Token::controlValue));
    EXPECT_EQ (token (Token::controlToggleMark), token (Token::accentPrimary));
    EXPECT_EQ (token (Token::controlButtonMark), token (Token::accentPrimary));
    EXPECT_EQ (token (Token::controlDropdownMark), token (Token::controlText));
}
} // namespace

TEST_F (BuiltInThemesTest, EveryVariantWritesItsTableIntoTheNamedTokensAndPassesValidation)
{
    // The loop below only visits tokens that have a row, so a token without one would go
    // unnoticed. Comparing the sizes first stops the test when the table and the token set differ
    // in length.
    ASSERT_EQ (std::size (table), (size_t) tokenSetSize);
    // The order of ids, names, builtInThemes and the column pairs must agree, since one index is
    // used for all four. A further theme needs an entry in both arrays here and two more columns
    // in every row.
    const char* ids[] = { "dark", "candyShell", "phaseMatrix", "puttyTerminal", "graphiteBloom", "vorneBox" };
    const char* names[] = { "Quarlow", "Candy Shell", "Phase Matrix", "Putty Terminal", "Graphite Bloom", "Vorne Box" };
    for (int theme = 0; theme < numBuiltInThemes; ++theme)
    {
        EXPECT_STREQ (builtInThemes[(size_t) theme].id, ids[theme]);
        EXPECT_STREQ (builtInThemes[(size_t) theme].displayName, names[theme]);
        for (bool dark : { true, false })
        {
            SCOPED_TRACE (juce::String (ids[theme]) + (dark ? " dark" : " light"));
            // ASSERT rather than EXPECT, because after a failed load the checks below would
            // compare the previous palette with this theme's columns.
            ASSERT_TRUE (applyBuiltInTheme (ids[theme], dark));
            for (const auto& row : table)
            {
                // For theme 1 in its light variant the column is 1 * 2 + 1 = 3, so bg.ground reads
                // "FBF2E2" and is expected as 0xFFFBF2E2.
                const auto expected = 0xff000000u | (juce::uint32) juce::String (row.colours[theme * 2 + (dark ? 0 : 1)]).getHexValue32();
                EXPECT_EQ (token (tokenNamed (row.token)).getARGB(), expected) << row.token;
            }
            expectDerivedTokens();
            const auto validation = validatePalette (currentTokenSet());
            EXPECT_TRUE (validation.passed) << validation.summary;
            // The summary text is compared word for word, so rewording the success message means
            // changing this line too.
            EXPECT_EQ (validation.summary, "Theme palette passed validation.");
        }
    }

    // Slot 18 is indicator.modulation, not accent.ember as in the token order.
    applyBuiltInTheme ("candyShell", true);
    // These colours are written out and read through enum values, so they check the slots without
    // relying on tokenNamed.
    EXPECT_EQ (token (Token::indicatorModulation), juce::Colour (0xffF5FAED));
    EXPECT_EQ (token (Token::accentEmber), juce::Colour (0xffE04010));
    EXPECT_EQ (token (Token::controlValueBg).getAlpha(), 0xB8);
}

TEST_F (BuiltInThemesTest, UntitledIsTheFirstThemeAndOtherCaseIsUnknown)
{
    // Starts from another theme, so that the ground colour checked below can only come from the
    // "untitled" call.
    applyBuiltInTheme ("vorneBox", true);
    EXPECT_TRUE (applyBuiltInTheme ("untitled", false));
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xffF6FAF9));

    // Taken after a successful load. Each rejected id must return false and also leave the whole
    // set as it was. "Quarlow" is a display name, which is not accepted in place of the id "dark".
    const auto before = currentTokenSet();
    for (const char* unknown : { "DARK", "", "custom", "Quarlow" })
    {
        EXPECT_FALSE (applyBuiltInTheme (unknown, true)) << unknown;
        EXPECT_EQ (currentTokenSet(), before) << unknown;
    }
}

TEST_F (BuiltInThemesTest, NeutralAdjustmentKeepsTheTableAndDerivedTokensExactly)
{
    applyBuiltInTheme ("dark", true);
    // Has to come before the snapshot, so that the red is part of what must survive. Deriving the
    // token again would replace it with the control fill at alpha 0xB8.
    setToken (Token::controlValueBg, juce::Colours::red); // proves nothing is recomputed either
    const auto before = currentTokenSet();
    applyAppearanceAdjustments (0.0f, 1.0f);
    // Slightly off neutral in both arguments, yet the set must stay identical, so values this
    // close have to count as neutral.
    applyAppearanceAdjustments (0.00005f, 1.00005f);
    EXPECT_EQ (currentTokenSet(), before);
    EXPECT_EQ (token (Token::controlValueBg), juce::Colours::red);
}

TEST_F (BuiltInThemesTest, ContrastScalesTextLightnessTowardsTheSurface)
{
    // The expected factors come from halving the range 1.0 to 1.2 eight times, which leaves a step
    // of 0.2 / 256. If every midpoint passes, the result is 1.2 - 0.00078125 = 1.19921875. If
    // every midpoint fails, it is at most 1.00078125, and the extra 1e-6 allows for float
    // rounding.
    applyBuiltInTheme ("dark", true);
    // Text already reads at every factor: the search ends one step below the limit.
    EXPECT_FLOAT_EQ (textContrastFactor (1.2f, token (Token::textPrimary), token (Token::bgSurface)), 1.19921875f);
    // A factor below 1 comes back as given, without the small shortfall seen above.
    EXPECT_FLOAT_EQ (textContrastFactor (0.85f, token (Token::textPrimary), token (Token::bgSurface)), 0.85f);
    // Text that fails even at the first midpoint stays within a step of its own lightness.
    EXPECT_LE (textContrastFactor (1.2f, juce::Colour (0xff303438), token (Token::bgSurface)), 1.0f + 0.2f / 256.0f + 1e-6f);

    struct Row
    {
        float contrast;
        juce::uint32 primary;
        juce::uint32 tertiary; // 0: not checked
    };
    // Raising the contrast moves the dark theme's E6EBEF text away from the dark surface to
    // FBFFFF, with two channels at their ceiling. Lowering it to 0.8 brings the text down to
    // B9BEC2.
    for (const auto& row : { Row { 1.2f, 0xFBFFFF, 0xD4DBE2 }, Row { 0.8f, 0xB9BEC2, 0 } })
    {
        SCOPED_TRACE (row.contrast);
        // Reloaded for every row, otherwise the 0.8 pass would scale text already changed by the
        // 1.2 pass.
        applyBuiltInTheme ("dark", true);
        const auto accents = token (Token::accentPrimary);
        const auto surface = token (Token::bgSurface);
        applyAppearanceAdjustments (0.0f, row.contrast);
        EXPECT_TRUE (nearColour (token (Token::textPrimary), row.primary));
        if (row.tertiary != 0) {
            EXPECT_TRUE (nearColour (token (Token::textTertiary), row.tertiary));
        }
        EXPECT_EQ (token (Token::accentPrimary), accents);
        EXPECT_EQ (token (Token::bgSurface), surface); // no brightness: surfaces untouched
    }
}

TEST_F (BuiltInThemesTest, BrightnessShiftsSurfacesOnlyAndClampsAtBlack)
{
    applyBuiltInTheme ("dark", true);
    // Tokens that brightness must leave alone. They include marks that are themselves derived, so
    // recomputing the derived tokens must give these the same colours again.
    const auto fixed = { Token::accentPrimary, Token::accentModRing, Token::sourceLfo, Token::semanticError,
                         Token::borderFocus, Token::controlToggleMark, Token::controlValueMark, Token::indicatorModulation };
    std::vector<juce::Colour> fixedBefore;
    for (auto t : fixed)
        fixedBefore.push_back (token (t));

    applyAppearanceAdjustments (0.1f, 1.0f);
    // Each channel of 14181C rises by 24: 20 to 44, 24 to 48 and 28 to 52, which gives 2C3034.
    EXPECT_TRUE (nearColour (token (Token::bgGround), 0x2C3034));
    // Walks fixedBefore in step with the list, so both loops must visit the tokens in the same
    // order.
    size_t i = 0;
    for (auto t : fixed)
        EXPECT_EQ (token (t), fixedBefore[i++]) << tokenName (t);
    // The derived backgrounds follow the shifted control fill; the marks stay.
    EXPECT_EQ (token (Token::controlValueBg), token (Token::controlFill).withAlpha ((juce::uint8) 0xB8));
    // Without this the check above would also pass if the control fill had not moved at all.
    EXPECT_NE (token (Token::controlFill), juce::Colour (0xff0D2A2F));

    // The dark grounds of these themes have no channel above 9, so a shift of this size would go
    // below zero. The result must stop at opaque black and not wrap round to a bright value.
    for (const char* id : { "phaseMatrix", "puttyTerminal", "graphiteBloom" })
    {
        applyBuiltInTheme (id, true);
        applyAppearanceAdjustments (-0.1f, 1.0f);
        EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff000000)) << id;
    }
}

TEST_F (BuiltInThemesTest, ReapplyingTheThemeFirstMeansAdjustmentsNeverAccumulate)
{
    // Loads the theme and then adjusts it, in that order, and returns the resulting set for
    // comparison.
    const auto once = [] (float b, float c)
    {
        applyBuiltInTheme ("graphiteBloom", false);
        applyAppearanceAdjustments (b, c);
        return currentTokenSet();
    };
    const auto first = once (0.07f, 1.15f);
    // Starts from the set the first call left adjusted. If loading did not reset every adjusted
    // token, the second shift would add to the first and the sets would differ.
    const auto second = once (0.07f, 1.15f);
    EXPECT_EQ (first, second);
}
