#include "tessik/theme/GuardedJson.h"
#include "tessik/theme/ThemeContrast.h"
#include "tessik/theme/ThemeJson.h"
#include "tessik/theme/ThemeV1.h"
#include "ThemeTokenFixture.h"
#include "ui/themes/AppearanceAdjustments.h"
#include "ui/themes/AppearanceAdjustments.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/CustomThemeTemplate.h"
#include "ui/themes/PaletteValidation.h"
#include "ui/themes/ThemeFileText.h"
#include "ui/themes/ThemeText.h"
#include "ui/themes/TokenThemeJson.h"

namespace
{
using namespace quarlow::ui;

class ThemeFilesTest : public quarlow::test::ThemeTokenFixture
{
protected:
    // Rejections must leave the tokens and the active widget theme exactly as they were.
    void expectRejected (const juce::String& text, const juce::String& message)
    {
        applyBuiltInTheme ("puttyTerminal", false);
        const auto tokens = currentTokenSet();
        const auto accent = tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentPrimary);
        const auto result = applyThemeText (text);
        EXPECT_FALSE (result.applied);
        EXPECT_EQ (result.error, message);
        EXPECT_EQ (currentTokenSet(), tokens);
        EXPECT_EQ (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentPrimary), accent);
    }
};

juce::String repeated (const char* piece, int count)
{
    return juce::String::repeatedString (piece, count);
}
} // namespace

TEST_F (ThemeFilesTest, PaletteValidationSummaries)
{
    struct Row
    {
        const char* json;
        const char* summary;
        size_t issues;
    };
    const Row rows[] = {
        { R"({"bg":{"ground":"#000000"}})", "Theme palette passed validation.", 0 },
        { R"({"bg":{"ground":"#ffffff"}})", "text.primary on bg.ground contrast 1.20 below 4.5 (18 issues)", 18 },
        { R"({"source":{"dcwA":"#3FB8D9"}})", "source.lfo and source.dcwA perceptual distance 0.000 below 0.030 (1 issue)", 1 },
        { R"({"source":{"dcwA":"#3FB8D9","dcwB":"#3fb8d9"}})", "source.lfo and source.dcwA perceptual distance 0.000 below 0.030 (3 issues)", 3 },
        // bg.surface3 carries no borders or accents: a faint hairline on it is fine.
        { R"({"bg":{"surface3":"#59626B"}, "text":{"primary":"#ffffff","secondary":"#ffffff"}})", "Theme palette passed validation.", 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.json);
        const auto validation = validatePalette (readTokenSet (juce::JSON::parse (row.json)));
        EXPECT_EQ (validation.summary, row.summary);
        EXPECT_EQ (validation.issues.size(), row.issues);
        EXPECT_EQ (validation.passed, row.issues == 0);
    }

    const auto three = validatePalette (readTokenSet (juce::JSON::parse (R"({"source":{"dcwA":"#3FB8D9","dcwB":"#3FB8D9"}})")));
    ASSERT_EQ (three.issues.size(), 3u);
    EXPECT_EQ (three.issues[1].subject, "source.lfo vs source.dcwB");
    EXPECT_EQ (three.issues[2].subject, "source.dcwA vs source.dcwB");
    EXPECT_FLOAT_EQ (three.issues[2].minimum, 0.03f);

    const auto white = validatePalette (readTokenSet (juce::JSON::parse (R"({"bg":{"ground":"#ffffff"}})")));
    EXPECT_EQ (white.issues[0].subject, "text.primary on bg.ground");
    EXPECT_NEAR (white.issues[0].measured, 1.2f, 0.005f);
}

TEST_F (ThemeFilesTest, TokenThemeAppliesOnlyWhenItPasses)
{
    ASSERT_TRUE (applyThemeText (R"({"name":"ignored","bg":{"ground":"#000000"}})").applied);
    EXPECT_EQ (token (Token::bgGround), juce::Colours::black);
    EXPECT_EQ (token (Token::bgSurface), juce::Colour (0xff1D2126)); // the built-in dark default
    EXPECT_EQ (token (Token::controlValueBg), token (Token::controlFill).withAlpha ((juce::uint8) 0xB8));

    expectRejected (R"({"bg":{"ground":"#ffffff"}})", "text.primary on bg.ground contrast 1.20 below 4.5 (18 issues)");
}

TEST_F (ThemeFilesTest, InputsThatAreNoTokenTheme)
{
    // JSON, but not an object.
    for (const char* text : { "[]", "5", " -0.5e3 ", "\"text\"", "null", "true" })
    {
        SCOPED_TRACE (text);
        expectRejected (text, "Theme JSON must be an object.");
    }
    // No JSON at all: said so, not taken for JSON of the wrong shape.
    const juce::String notJson[] = { "not json", "", " \r\n\t", "1e999", "-1e400", "01", "1.", "\"open", "{", "[1,",
                                     "{\"bg\":{\"ground\":\"#000000\"}", juce::String::fromUTF8 ("\x7f" "ELF\x02\x01\x01", 7),
                                     juce::String::repeatedString ("[", 100000),
                                     juce::String::repeatedString ("[", 65) + juce::String::repeatedString ("]", 65) };
    for (const auto& text : notJson)
    {
        SCOPED_TRACE (text.substring (0, 40));
        expectRejected (text, "Theme JSON could not be parsed.");
    }
    expectRejected (R"({"indicator":{"modulation":"#ffffff"}})", "Theme JSON must use Quarlow token sections or Tessik theme roles.");
    expectRejected (R"({"bg":"#000000","name":"x"})", "Theme JSON must use Quarlow token sections or Tessik theme roles.");

    // Any schema of the widget library's family goes to its reader, which gives the message.
    applyBuiltInTheme ("dark", true);
    const auto v9 = applyThemeText (R"({"schema":"tessik.theme.v9","bg":{"ground":"#000000"}})");
    EXPECT_TRUE (v9.widgetFormat);
    EXPECT_FALSE (v9.applied);
    EXPECT_EQ (v9.error, "Theme v2 requires a colors object.");
}

TEST_F (ThemeFilesTest, ColourTextsAreAlphaFirstAndLenient)
{
    struct Row
    {
        juce::var value;
        std::optional<juce::uint32> argb;
    };
    const Row rows[] = {
        { "#80FF0000", 0x80FF0000u }, { "FF0000", 0xFFFF0000u },  { " #ff0000 ", 0xFFFF0000u }, { "#12zz34", 0xFF001234u },
        { "#F00", std::nullopt },     { "##FF0000", std::nullopt }, { "", std::nullopt },         { 123456, 0xFF123456u },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value.toString());
        const auto colour = readTokenColour (row.value);
        ASSERT_EQ (colour.has_value(), row.argb.has_value());
        if (colour) {
            EXPECT_EQ (colour->getARGB(), *row.argb);
        }
    }

    const auto set = readTokenSet (juce::JSON::parse (R"({"accent":{"live":"#80FF0000","ember":"#F00"},"bg":{"panel":"FF0000"}})"));
    EXPECT_EQ (set[20].getARGB(), 0x80FF0000u);                    // accent.live
    EXPECT_EQ (set[19], juce::Colour (0xffFF7A19));                // accent.ember keeps the default
    EXPECT_EQ (set[4].getARGB(), 0xFFFF0000u);                     // bg.panel
}

// A colour is measured as it shows over what it is drawn on: a transparent text, mark or
// background passes for readable by its colour alone, yet the editor shows nothing readable, and
// the file comes back at every start. Translucency that still reads (a tint over the ground, faded
// disabled text, nearly opaque text) is kept with its alpha.
TEST_F (ThemeFilesTest, TransparentColoursAreMeasuredAsTheyShowInEveryFormat)
{
    struct Row
    {
        juce::String json;
        const char* refusal; // null: accepted
    };
    const Row rows[] = {
        // The token format.
        { R"({"text":{"primary":"#00E6EBEF"}})", "text.primary on bg.ground contrast 1.00 below 4.5 (5 issues)" },
        { R"({"accent":{"primary":"#00C8F500"}})", "accent.primary on bg.ground contrast 1.00 below 3.0 (4 issues)" },
        { R"({"bg":{"ground":"#8014181C"}})", "bg.ground alpha 0.502 below 1.000 (1 issue)" },
        { R"({"bg":{"surface":"#80FFFFFF"}})", "text.primary on bg.surface contrast 2.81 below 4.5 (25 issues)" },
        { R"({"text":{"tertiary":"#007C858E"}})", "text.tertiary on bg.ground contrast 1.00 below 3.0 (5 issues)" },
        { R"({"text":{"disabled":"#20FFFFFF"}})", "text.disabled on bg.ground contrast 1.45 below 3.0 (5 issues)" },
        { R"({"text":{"primary":"#F0E6EBEF"}})", nullptr },
        { R"({"bg":{"surface2":"#14FFFFFF","surface3":"#1FFFFFFF"}})", nullptr },
        { R"({"text":{"disabled":"#61FFFFFF"}})", nullptr },
        // Controls without a fill show the card beneath them: their text still reads.
        { R"({"control":{"fill":"#000D2A2F"}})", nullptr },
        // The widget library's formats.
        { R"({"schema":"tessik.theme.v3","colors":{"text.primary":"#F7F5DD00"}})", "text.primary on surface.base contrast 1.00 below 4.5" },
        { R"({"schema":"tessik.theme.v2","colors":{"accent.live":"#FF3C7610"}})", "accent.live on surface.base contrast 1.05 below 3.0" },
        { R"({"schema":"tessik.theme.v3","colors":{"surface.base":"#1E2B2780"}})", "surface.base alpha 0.502 below 1.000" },
        { R"({"schema":"tessik.theme.v3","colors":{"surface.raised":"#FFFFFF80"}})", "text.primary on surface.raised contrast 2.77 below 4.5" },
        { R"({"schema":"tessik.theme.v2","colors":{"text.disabled":"#A8BBC100"}})", "text.disabled on surface.base contrast 1.00 below 3.0" },
        { R"({"schema":"tessik.theme.v3","colors":{"text.primary":"#F7F5DDF0"}})", nullptr },
        { R"({"schema":"tessik.theme.v3","colors":{"surface.overlay":"#FFFFFF14"}})", nullptr },
        { R"({"colors":{"accent.selection":"#00000000"}})", nullptr },
        // The unversioned form reads six digits only: an alpha makes the value no colour.
        { R"({"bgGround":"#0014181C","textPrimary":"#00E6EBEF"})", nullptr },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.json);
        if (row.refusal != nullptr)
        {
            expectRejected (row.json, row.refusal);
            continue;
        }
        applyBuiltInTheme ("dark", true);
        const auto result = applyThemeText (row.json);
        EXPECT_TRUE (result.applied) << result.error;
    }

    // Every colour transparent, as the report had it: the first reason is the ground.
    applyBuiltInTheme ("dark", true);
    expectRejected (customThemeTemplate().replace ("\"#", "\"#00"), "bg.ground alpha 0.000 below 1.000 (119 issues)");

    // Accepted, the alpha stays as written.
    ASSERT_TRUE (applyThemeText (R"({"bg":{"surface2":"#14FFFFFF"},"text":{"disabled":"#61FFFFFF"}})").applied);
    EXPECT_EQ (token (Token::bgSurface2).getARGB(), 0x14FFFFFFu);
    EXPECT_EQ (token (Token::textDisabled).getARGB(), 0x61FFFFFFu);
    ASSERT_TRUE (applyThemeText (R"({"schema":"tessik.theme.v3","colors":{"surface.overlay":"#FFFFFF14"}})").applied);
    EXPECT_EQ (token (Token::bgSurface2).getARGB(), 0x14FFFFFFu);
}

// Brightness and contrast keep a colour's alpha: a tint over the ground made opaque showed its bare
// colour (a white surface under light text) in a theme that passed as it was written.
TEST_F (ThemeFilesTest, AdjustmentsKeepATranslucentThemeAsReadable)
{
    const auto applied = applyThemeText (R"({"bg":{"surface2":"#14FFFFFF","panel":"#0AFFFFFF"},"text":{"disabled":"#61FFFFFF"}})");
    ASSERT_TRUE (applied.applied) << applied.error;
    for (const auto& [brightness, contrast] : { std::pair { 0.1f, 1.0f }, { -0.1f, 1.2f }, { 0.05f, 0.8f } })
    {
        SCOPED_TRACE (juce::String (brightness) + " " + juce::String (contrast));
        const auto written = currentTokenSet();
        applyAppearanceAdjustments (brightness, contrast);
        EXPECT_EQ (token (Token::bgPanel).getAlpha(), 0x0A);
        EXPECT_EQ (token (Token::bgSurface2).getAlpha(), 0x14);
        EXPECT_EQ (token (Token::textDisabled).getAlpha(), 0x61);
        const tessik::theme::ShownBackgrounds shown (token (Token::bgGround), token (Token::bgSurface));
        for (auto tinted : { Token::bgSurface2, Token::bgPanel })
            EXPECT_GE (tessik::theme::lowestContrastOver (token (Token::textPrimary), shown.other (token (tinted))), 4.5f);
        writeTokenColours (written);
    }
}

TEST_F (ThemeFilesTest, NestingBeyondTheLimitIsInvalidJsonEverywhere)
{
    EXPECT_TRUE (tessik::theme::parseJsonGuarded (repeated ("[", 64) + repeated ("]", 64)).isArray());
    EXPECT_TRUE (tessik::theme::parseJsonGuarded (repeated ("[", 65) + repeated ("]", 65)).isVoid());
    // Brackets inside strings (either quote, escaped quotes included) do not count.
    EXPECT_TRUE (tessik::theme::parseJsonGuarded ("{\"a\":\"" + repeated ("[", 500) + "\\\"" + repeated ("{", 500) + "\"}").isObject());
    EXPECT_TRUE (tessik::theme::jsonNestingWithin ("['" + repeated ("[", 100) + "']"));
    EXPECT_FALSE (tessik::theme::jsonNestingWithin ("{\"a\\\\\":" + repeated ("[", 64) + "}"));

    // Deep text used to exhaust the stack in the framework's parser; now every reader refuses it.
    const auto deep = repeated ("[", 100000);
    expectRejected (deep, "Theme JSON could not be parsed.");
    const auto deepObject = "{\"bg\":{\"ground\":\"#000000\"},\"x\":" + repeated ("[", 65) + repeated ("]", 65) + "}";
    expectRejected (deepObject, "Theme JSON could not be parsed.");
    EXPECT_FALSE (tessik::theme::isThemeV1Json ("{\"bgGround\":" + deep));
    EXPECT_EQ (tessik::theme::parseThemeJson ("{\"colors\":" + deep).error, "Theme must be a JSON object.");
    juce::String error;
    EXPECT_TRUE (tessik::theme::migrateThemeV1 (deep, &error).isEmpty());
    EXPECT_EQ (error, "Theme v1 must be a JSON object.");
}

// The parser reads the character after a minus sign as a digit, whatever it is: a quote there
// opens no string for the parser, so the brackets after it must still count.
TEST_F (ThemeFilesTest, AQuoteAfterAMinusSignHidesNoNesting)
{
    for (const char* opener : { "[-' ,", "[-\" ," })
    {
        SCOPED_TRACE (opener);
        const auto text = opener + repeated ("[", 100) + repeated ("]", 101);
        ASSERT_TRUE (juce::JSON::parse (text).isArray()); // the framework nests 101 levels deep
        EXPECT_FALSE (tessik::theme::jsonNestingWithin (text));
        EXPECT_TRUE (tessik::theme::parseJsonGuarded (text).isVoid());
    }
    // The same inside a theme: without the guard a megabyte of brackets here overflows the stack
    // of the host that imports the file.
    const auto theme = applyThemeText ("{\"bg\":{\"ground\":\"#000000\"},\"x\":[-' ," + repeated ("[", 100) + repeated ("]", 101) + "}");
    EXPECT_FALSE (theme.applied);
}

TEST_F (ThemeFilesTest, ThemeFilesOverOneMegabyteAreNotRead)
{
    const juce::TemporaryFile atLimit (".json"), overLimit (".json");
    const juce::String body = R"({"bg":{"ground":"#000000"}})";
    const auto padded = [&body] (int size) { return body + juce::String::repeatedString (" ", size - body.length()); };
    ASSERT_TRUE (atLimit.getFile().replaceWithText (padded (1048576), false, false, nullptr));
    ASSERT_TRUE (overLimit.getFile().replaceWithText (padded (1048577), false, false, nullptr));
    ASSERT_EQ (overLimit.getFile().getSize(), 1048577);

    const auto read = readThemeFileText (atLimit.getFile());
    ASSERT_TRUE (read.has_value());
    EXPECT_TRUE (applyThemeText (*read).applied);
    EXPECT_FALSE (readThemeFileText (overLimit.getFile()).has_value());
    expectRejected (padded (1048577), "Theme file is too large (limit 1 MB).");

    EXPECT_EQ (readThemeFileText (juce::File ("/nonexistent/theme.json")).value_or ("x"), "");
}

TEST_F (ThemeFilesTest, TemplateIsOneLineOfTheCurrentColoursAndReadsBackToThem)
{
    applyBuiltInTheme ("phaseMatrix", false);
    const auto text = customThemeTemplate();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("{\"name\": \"Custom\", \"bg\": {\"ground\": \"#f2f5fc\""));
    EXPECT_TRUE (text.contains ("\"indicator\": {\"modulation\": \"#0f0a11\"}"));

    const auto json = juce::JSON::parse (text);
    auto* root = json.getDynamicObject();
    ASSERT_NE (root, nullptr);
    juce::StringArray sections;
    for (const auto& member : root->getProperties())
        sections.add (member.name.toString());
    EXPECT_EQ (sections.joinIntoString (","), "name,bg,border,text,accent,indicator,semantic,source,control");

    juce::StringArray controlKeys;
    for (const auto& member : json["control"].getDynamicObject()->getProperties())
    {
        controlKeys.add (member.name.toString());
        const auto value = member.value.toString();
        EXPECT_TRUE (value.length() == 7 && value[0] == '#' && value.substring (1).containsOnly ("0123456789abcdef")) << value;
    }
    EXPECT_EQ (controlKeys.joinIntoString (","),
               "fill,fillActive,border,borderHover,text,value,valueBg,valueBgActive,valueBorder,valueMark,toggleBg,"
               "toggleBgActive,toggleBorder,toggleMark,dropdownBg,dropdownBgActive,dropdownBorder,dropdownMark,buttonBg,"
               "buttonBgActive,buttonBorder,buttonMark");
    EXPECT_EQ (json["control"]["valueBg"].toString(), "#d0d9ee"); // alpha dropped

    // Read back: the same colours, the indicator's too.
    const auto expected = currentTokenSet();
    applyBuiltInTheme ("vorneBox", true);
    ASSERT_TRUE (applyThemeText (text).applied);
    EXPECT_EQ (currentTokenSet(), expected);
    EXPECT_EQ (token (Token::controlValueBg), token (Token::controlFill).withAlpha ((juce::uint8) 0xB8));
}
