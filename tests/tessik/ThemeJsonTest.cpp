/*
 * Feeds JSON text to the theme reader and to the version one migration, and checks the contrast
 * rules that decide whether a theme is accepted. parseThemeJson returns a theme and an error text
 * together: an empty error means acceptance, and after a failure the theme still holds what was
 * read up to then. The contrast tests change single colours of the built-in theme and call the
 * validation directly. The last test joins the two halves by passing migrated text to the reader.
 * Nothing here publishes a theme, so the tests share no state.
 */
#include "UiTestSupport.h"
#include "tessik/theme/ThemeContrast.h"
#include "tessik/theme/ThemeJson.h"
#include "tessik/theme/ThemeV1.h"

namespace
{
using namespace tessik::theme;
using C = ColourRole;

// One document and the outcome expected of it. Identity is listed for rejected documents too,
// because the reader fills in id, displayName and variant before it looks at the colours.
struct DocumentCase
{
    const char* name;
    const char* json;
    // The whole message, compared exactly; empty when the document is accepted.
    const char* error;
    const char* id;
    const char* displayName;
    bool isDark;
};

// Documents and what the readers make of them.
const DocumentCase documents[] = {
    { "not JSON", "{ nope", "Theme must be a JSON object.", "tessik.dark", "Tessik Dark", true },
    { "array", "[1, 2]", "Theme must be a JSON object.", "tessik.dark", "Tessik Dark", true },
    { "empty object is v2 without colours", "{}", "Theme v2 requires a colors object.", "custom", "Custom", true },
    { "v2 keeps id, name, variant without colours", R"({"id":" mine ","displayName":"Mine","variant":"light"})",
      "Theme v2 requires a colors object.", "mine", "Mine", false },
    { "v3 with only a schema", R"({"schema":"tessik.theme.v3"})", "", "custom", "Custom", true },
    { "v3 colours not an object read as absent", R"({"schema":"tessik.theme.v3","colors":"red"})", "", "custom", "Custom", true },
    { "v2 empty colours object", R"({"colors":{}})", "", "custom", "Custom", true },
    { "schema in other case is v2", R"({"schema":"Tessik.Theme.V3"})", "Theme v2 requires a colors object.", "custom", "Custom", true },
    { "id of spaces only", R"({"schema":"tessik.theme.v3","id":"   ","displayName":" "})", "", "custom", "Custom", true },
    { "variant Light is dark", R"({"schema":"tessik.theme.v3","variant":"Light"})", "", "custom", "Custom", true },
    { "variant light", R"({"schema":"tessik.theme.v3","variant":"light"})", "", "custom", "Custom", false },
    { "v3 five digits", R"({"schema":"tessik.theme.v3","colors":{"text.primary":"#F7F5D"}})", "Invalid colour role: text.primary",
      "custom", "Custom", true },
    { "v2 five digits", R"({"colors":{"text.primary":"#F7F5D"}})", "Missing or invalid colour role: text.primary", "custom",
      "Custom", true },
    { "v3 spaces only", R"({"schema":"tessik.theme.v3","colors":{"text.muted":"   "}})", "Invalid colour role: text.muted",
      "custom", "Custom", true },
    { "v3 number value", R"({"schema":"tessik.theme.v3","colors":{"border.focus":123}})", "Invalid colour role: border.focus",
      "custom", "Custom", true },
    { "non-hex digit is no colour", R"({"schema":"tessik.theme.v3","colors":{"text.primary":"#12G456"}})",
      "Invalid colour role: text.primary", "custom", "Custom", true },
    { "muted text on the base colour", R"({"schema":"tessik.theme.v3","colors":{"text.muted":"1E2B27"}})",
      "text.muted on surface.base contrast 1.00 below 4.5", "custom", "Custom", true },
    { "white background", R"({"colors":{"surface.base":"#FFFFFF"}})", "text.primary on surface.base contrast 1.10 below 4.5",
      "custom", "Custom", true },
};

TEST (ThemeJson, DocumentsGiveTheirErrorAndIdentity)
{
    // Text that is no JSON object leaves the built-in identity, "tessik.dark", while any object
    // without a usable id becomes "custom". A schema that is absent or written in other case is
    // read as v2, which insists on a colors object; v3 does not.
    for (const auto& c : documents)
    {
        SCOPED_TRACE (c.name);
        const auto result = parseThemeJson (c.json);
        // A contrast failure names the pair and its ratio. In the muted text row, 1E2B27 is (30,
        // 43, 39), the very colour of surface.base, so the ratio is 1.00.
        EXPECT_EQ (result.error, c.error);
        // Surrounding spaces are trimmed, so " mine " gives "mine", and an id of spaces alone
        // counts as absent.
        EXPECT_EQ (result.theme.id, c.id);
        EXPECT_EQ (result.theme.displayName, c.displayName);
        // Only the exact word "light" makes a theme light; "Light" with a capital leaves it dark.
        EXPECT_EQ (result.theme.isDark, c.isDark);
    }
}

struct ColourCase
{
    // Pasted between JSON quotes as it stands, so the tab in the third case reaches the reader as
    // a real tab character.
    const char* value;
    juce::Colour expected;
};

TEST (ThemeJson, ColourValuesAreReadAsRgbOrRgbaAfterTrimming)
{
    // With eight digits the alpha is the last pair, not the first: in #F7F5DD80 the 80 is alpha
    // 128 and F7, F5, DD are 247, 245, 221.
    const ColourCase cases[] = {
        { "F7F5DD", juce::Colour (247, 245, 221) },
        { "#F7F5DD", juce::Colour (247, 245, 221) },
        { "  #0a0B0c \t", juce::Colour (10, 11, 12) },
        { "#F7F5DD80", juce::Colour ((juce::uint8) 247, 245, 221, (juce::uint8) 128) },
        { "", juce::Colour (247, 245, 221) }, // empty: built-in colour
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Both schemas must read a colour value in the same way.
        for (const char* schema : { "tessik.theme.v2", "tessik.theme.v3" })
        {
            // The leading juce::String is needed: a raw literal and schema are both plain
            // character pointers, which + cannot join.
            auto json = juce::String (R"({"schema":")") + schema + R"(","colors":{"text.primary":")" + c.value + R"("}})";
            const auto result = parseThemeJson (json);
            // Only the colour is compared. The near-black (10, 11, 12) is read correctly, yet as
            // text on the dark ground it fails the contrast rule, so result.error is not empty
            // there.
            EXPECT_EQ (result.theme.colour (C::textPrimary), c.expected) << schema;
        }
    }
}

TEST (ThemeJson, ColourErrorKeepsRolesReadBeforeIt)
{
    // surface.base comes before border.subtle both in the document and in role order, so its black
    // is already stored when the three-digit #abc stops the reading.
    const auto result = parseThemeJson (R"({"colors":{"surface.base":"#000000","border.subtle":"#abc"}})");
    EXPECT_EQ (result.error, "Missing or invalid colour role: border.subtle");
    EXPECT_EQ (result.theme.colour (C::surfaceBase), juce::Colours::black);
}

TEST (ThemeJson, SurfaceValuesAreClampedAndUnknownWordsKeepThePreviousValue)
{
    // Covers each way a value can miss: a number out of range is clamped, an unknown shadow or
    // colour word keeps the built-in value, an entry that is no object is passed over, and so is
    // an unknown key.
    const auto result = parseThemeJson (R"({"schema":"tessik.theme.v3","surfaces":{
        "surface.card":{"radius":50,"midPoint":1,"shadow":"xl","fill":"no.such.colour"},
        "control.value":{"stroke":-3,"topLift":0.9,"bottomShade":2,"highlightAlpha":0.8,"border":"accent.live","recessed":true},
        "surface.popup":null,
        "surface.control":"not an object",
        "surface.overlay":{"shadow":"sm","unknown":4}}})");
    // Stops the test here on failure, since the surface values below mean something only for an
    // accepted document.
    ASSERT_EQ (result.error, "");

    const auto card = result.theme.surface (SurfaceRole::card);
    // 50 is cut to the upper limit of 32, and the midPoint of 1 to 0.95.
    EXPECT_FLOAT_EQ (card.radius, 32.0f);
    EXPECT_FLOAT_EQ (card.midPoint, 0.95f);
    EXPECT_EQ (card.shadow, ShadowLevel::none);
    EXPECT_EQ (card.fill, C::surfaceRaised);
    // The document does not mention topLift, so the built-in 0.045 stays.
    EXPECT_FLOAT_EQ (card.topLift, 0.045f);

    const auto value = result.theme.surface (SurfaceRole::controlValue);
    // Stroke is held at its lower limit: -3 becomes 0. The next three fields hit their upper
    // limits of 0.2, 0.4 and 0.6.
    EXPECT_FLOAT_EQ (value.stroke, 0.0f);
    EXPECT_FLOAT_EQ (value.topLift, 0.2f);
    EXPECT_FLOAT_EQ (value.bottomShade, 0.4f);
    EXPECT_FLOAT_EQ (value.highlightAlpha, 0.6f);
    EXPECT_EQ (value.border, C::accentLive);
    EXPECT_TRUE (value.recessed);

    // null leaves the popup with its built-in lg shadow.
    EXPECT_EQ (result.theme.surface (SurfaceRole::popup).shadow, ShadowLevel::lg);
    EXPECT_FLOAT_EQ (result.theme.surface (SurfaceRole::control).radius, 4.0f);
    // The built-in overlay has md, so sm shows that a valid word takes effect even beside an
    // unknown key.
    EXPECT_EQ (result.theme.surface (SurfaceRole::overlay).shadow, ShadowLevel::sm);
}

TEST (ThemeJson, ReadSurfaceStyleClampsEveryFieldOfAnObjectAndIgnoresOtherValues)
{
    // Serves as the previous style, with three fields outside their limits before any JSON is
    // read.
    SurfaceStyle wild;
    wild.radius = 90.0f;
    wild.midPoint = 0.0f;
    wild.stroke = 9.0f;

    // The empty object names no field, so each value comes from wild, and the limits still apply:
    // 90 becomes 32, 0 becomes 0.05 and 9 becomes 4.
    const auto clamped = readSurfaceStyle (juce::JSON::parse ("{}"), wild);
    EXPECT_FLOAT_EQ (clamped.radius, 32.0f);
    EXPECT_FLOAT_EQ (clamped.midPoint, 0.05f);
    EXPECT_FLOAT_EQ (clamped.stroke, 4.0f);

    // A value that is no object returns the previous style as it is, without clamping.
    const auto untouched = readSurfaceStyle (juce::var ("text"), wild);
    EXPECT_FLOAT_EQ (untouched.radius, 90.0f);
}

TEST (ThemeJson, BuiltInThemePassesEveryContrastRuleWithAccentLiveOnLiftedClosest)
{
    const auto theme = makeDefaultTheme();
    juce::String error;
    EXPECT_TRUE (theme.validateContrast (&error));
    EXPECT_EQ (error, "");

    // Walk the same rules to find the tightest margin.
    const C backgrounds[] = { C::surfaceBase, C::surfaceRaised, C::surfacePanel, C::surfaceOverlay, C::surfaceLifted };
    // The minimum differs by use: 4.5 for text, 2.0 for the hairline border and 3.0 for the focus
    // border, accents and warning colours.
    const std::pair<C, float> rules[] = { { C::textPrimary, 4.5f },    { C::textMuted, 4.5f },     { C::borderSubtle, 2.0f },
                                          { C::borderFocus, 3.0f },    { C::accentPrimary, 3.0f }, { C::accentDisplay, 3.0f },
                                          { C::accentBrand, 3.0f },    { C::accentSecondary, 3.0f }, { C::accentModRing, 3.0f },
                                          { C::accentEmber, 3.0f },    { C::accentLive, 3.0f },    { C::semanticWarn, 3.0f },
                                          { C::semanticError, 3.0f } };
    // Larger than any possible score: the highest contrast ratio is 21 and the smallest minimum is
    // 2, which gives 10.5.
    float tightest = 100.0f;
    juce::String pair;
    for (auto background : backgrounds)
        for (const auto& [foreground, minimum] : rules)
        {
            const float ratio = contrastRatio (theme.colour (foreground), theme.colour (background));
            // Dividing by the minimum makes rules of different strictness comparable. A text ratio
            // of 4.6 against 4.5 scores 1.02 and is tighter than 3.21 against 3.0, which scores
            // 1.07.
            if (ratio / minimum < tightest)
            {
                tightest = ratio / minimum;
                pair = colourRoleName (foreground) + " on " + colourRoleName (background) + " " + juce::String (ratio, 2);
            }
        }
    // Pins the pair that a change to the built-in colours would break first.
    EXPECT_EQ (pair, "accent.live on surface.lifted 3.21");
}

TEST (ThemeJson, ContrastRatiosAndMessages)
{
    EXPECT_NEAR (relativeLuminance (juce::Colours::white), 1.0f, 1.0e-6f);
    EXPECT_NEAR (relativeLuminance (juce::Colours::black), 0.0f, 1.0e-6f);
    // The ratio is (1 + 0.05) / (0 + 0.05) = 21, the highest there is.
    EXPECT_NEAR (contrastRatio (juce::Colours::white, juce::Colours::black), 21.0f, 1.0e-4f);
    EXPECT_NEAR (relativeLuminance (juce::Colour (0x80ffffff)), 1.0f, 1.0e-6f); // alpha ignored

    auto theme = makeDefaultTheme();
    // A lighter background brings accent.live down from 3.21 to about 2.1, under its minimum of
    // 3.0.
    theme.colours[C::surfaceLifted] = juce::Colour (70, 90, 100);
    juce::String error;
    EXPECT_FALSE (theme.meetsContrast (C::accentLive, C::surfaceLifted, 3.0f, &error));
    // Only the two ends of the message are checked, so the measured ratio between them is left
    // open.
    EXPECT_TRUE (error.startsWith ("accent.live on surface.lifted contrast "));
    EXPECT_TRUE (error.endsWith (" below 3.0"));

    // Equality passes.
    const float exact = contrastRatio (theme.colour (C::textPrimary), theme.colour (C::surfaceBase));
    // exact comes from the same calculation on the same colours, so the comparison meets a truly
    // equal number and must not treat it as below the minimum.
    EXPECT_TRUE (theme.meetsContrast (C::textPrimary, C::surfaceBase, exact, nullptr));
}

// A translucent colour is measured as it shows: the ground over nothing of the theme (it must be
// opaque), a card on the ground, every other background on either, whichever reads worse. A tint
// or an overlay that leaves the text readable passes with its alpha.
TEST (ThemeJson, TranslucentColoursAreMeasuredAsTheyShow)
{
    // A dark ground and a half-white card: grey text reads on the ground, not on the card, and a
    // transparent background shows either. The worse counts.
    const ShownBackgrounds shown (juce::Colour (0xff101010), juce::Colour (0x80ffffff));
    // Half-white over 0x10 shows as about 0x88, so the 0x90 text nearly disappears on the card,
    // with a ratio of about 1.1.
    const auto onCard = contrastRatio (juce::Colour (0xff909090), shown.card().front());
    EXPECT_LT (onCard, 1.5f);
    EXPECT_GT (contrastRatio (juce::Colour (0xff909090), shown.ground().front()), 4.5f);
    // A fully transparent background shows the ground or the card unchanged, so the lower ratio,
    // the card's, must come back.
    EXPECT_NEAR (lowestContrastOver (juce::Colour (0xff909090), shown.other (juce::Colour (0x00000000))), onCard, 0.02f);
    EXPECT_EQ (ShownBackgrounds (juce::Colour (0x00ffffff), {}).ground().front().getARGB(), 0xff000000u) << "the window's black shows";

    struct Row
    {
        C role;
        // Alpha is the top byte: 0x80 is 128 / 255 = 0.502, the figure in the first row's message.
        juce::uint32 argb;
        const char* error; // empty: passes
    };
    const Row rows[] = {
        { C::surfaceBase, 0x801E2B27, "surface.base alpha 0.502 below 1.000" },
        { C::surfaceRaised, 0x80FFFFFF, "text.primary on surface.raised contrast 2.77 below 4.5" },
        { C::textDisabled, 0x00A8BBC1, "text.disabled on surface.base contrast 1.00 below 3.0" },
        { C::surfaceOverlay, 0x14FFFFFF, "" },
        { C::surfaceLifted, 0x00000000, "" },
        { C::accentSelection, 0x00000000, "" }, // the active controls' fill: the card shows through
        { C::textDisabled, 0x66FFFFFF, "" }, // faded, and still shows
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (colourRoleName (row.role));
        // Each row starts from a fresh built-in theme, so its one replaced colour is the sole
        // cause of the result.
        auto theme = makeDefaultTheme();
        theme.colours[row.role] = juce::Colour (row.argb);
        juce::String error;
        EXPECT_EQ (theme.validateContrast (&error), juce::String (row.error).isEmpty());
        // Fully transparent text.disabled shows as the ground itself, hence 1.00. At 0x66, alpha
        // 0.4, enough white remains over the ground to reach 3.0.
        EXPECT_EQ (error, row.error);
    }
}

TEST (ThemeJson, MigratesVersionOneThemes)
{
    EXPECT_FALSE (isThemeV1Json (R"({"schema":"tessik.theme.v3","colors":{}})"));
    // The key alone marks a version one document; its value need not even be a string.
    EXPECT_TRUE (isThemeV1Json (R"({"bgSurface":42})"));
    EXPECT_FALSE (isThemeV1Json ("[]"));

    // Starts with old text to show that a successful migration clears it.
    juce::String error = "stale";
    // Mixes a normal value, one with spaces and no #, one with too few digits and one with a digit
    // that is not hexadecimal.
    const auto migrated = migrateThemeV1 (R"({"bgGround":"#000000","accentModRing":" 1a2b3c ","textPrimary":"#1234","borderHair":"12G456"})", &error);
    EXPECT_EQ (error, "");
    EXPECT_FALSE (migrated.containsChar ('\n'));

    const auto json = juce::JSON::parse (migrated);
    EXPECT_EQ (json["schema"].toString(), "tessik.theme.v2");
    EXPECT_EQ (json["id"].toString(), "migrated");
    EXPECT_EQ (json["displayName"].toString(), "Migrated Theme");
    EXPECT_EQ (json["variant"].toString(), "dark");

    const auto& colours = json["colors"];
    // There are 22 colour roles, and surface.lifted is left out of the migrated text.
    EXPECT_EQ (colours.getDynamicObject()->getProperties().size(), 21);
    EXPECT_FALSE (colours.hasProperty ("surface.lifted"));
    EXPECT_EQ (colours["surface.base"].toString(), "#000000");
    // accentModRing supplies two roles, and its value is trimmed, put in upper case and given its
    // #.
    EXPECT_EQ (colours["accent.secondary"].toString(), "#1A2B3C");
    EXPECT_EQ (colours["accent.modRing"].toString(), "#1A2B3C");
    // An unusable value is replaced by the built-in colour and does not fail the migration.
    EXPECT_EQ (colours["text.primary"].toString(), "#F7F5DD"); // #1234 ignored
    EXPECT_EQ (colours["border.subtle"].toString(), "#598996"); // not hexadecimal: ignored

    // Keys appear in role order.
    const auto& properties = colours.getDynamicObject()->getProperties();
    EXPECT_EQ (properties.getName (0).toString(), "surface.base");
    // In role order border.subtle has index 5; it moves up to 4 because surface.lifted is missing
    // before it.
    EXPECT_EQ (properties.getName (4).toString(), "border.subtle");

    // An id and displayName already present win over "migrated" and "Migrated Theme".
    const auto named = juce::JSON::parse (migrateThemeV1 (R"({"bgGround":"#101010","id":"old","displayName":"Old One"})"));
    EXPECT_EQ (named["id"].toString(), "old");
    EXPECT_EQ (named["displayName"].toString(), "Old One");

    // Failure shows in two ways, an empty result and a filled error.
    EXPECT_EQ (migrateThemeV1 ("nonsense", &error), "");
    EXPECT_EQ (error, "Theme v1 must be a JSON object.");
}

TEST (ThemeJson, MigratedThemeReadsBackThroughTheV2Reader)
{
    juce::String error;
    const auto migrated = migrateThemeV1 (R"({"bgSurface":"#1A2F32","accentLive":"#FF3C76"})", &error);
    const auto result = parseThemeJson (migrated);
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.theme.id, "migrated");
    // The migrated text has no surface.lifted, so this colour is the reader's built-in one.
    EXPECT_EQ (result.theme.colour (C::surfaceLifted), juce::Colour (33, 65, 73));
    EXPECT_EQ (result.theme.colour (C::accentLive), juce::Colour (255, 60, 118));
}
} // namespace
