/*
 * Compares the built-in theme with tables written out by hand, then checks what a theme answers
 * when an entry is missing. Colours and surfaces fall back to one shared built-in theme, while
 * shadows have no such fallback. The active theme is state shared across the program, so the two
 * tests that assign to it put the default theme back as their last step; otherwise later tests
 * would see their colours.
 */
#include "UiTestSupport.h"
#include "support/AllocationGuard.h"
#include "tessik/theme/Theme.h"

namespace
{
using namespace tessik::theme;
using C = ColourRole;
using S = SurfaceRole;

// A row's position is the numeric value of its role, so rows must stay in the order of the
// enumeration.
struct ColourRow
{
    const char* key;
    int r, g, b;
};

// The built-in colours as the role table states them, in role order.
const ColourRow builtInColours[] = {
    { "surface.base", 30, 43, 39 },       { "surface.raised", 26, 47, 50 },     { "surface.panel", 15, 22, 17 },
    { "surface.overlay", 34, 62, 68 },    { "surface.lifted", 33, 65, 73 },     { "border.subtle", 89, 137, 150 },
    { "border.focus", 215, 255, 56 },     { "text.primary", 247, 245, 221 },    { "text.muted", 187, 215, 219 },
    { "text.disabled", 168, 187, 193 },   { "accent.primary", 200, 245, 0 },    { "accent.display", 154, 187, 41 },
    { "accent.primaryText", 30, 43, 39 }, { "accent.brand", 200, 245, 0 },      { "accent.secondary", 85, 185, 255 },
    { "accent.selection", 26, 39, 0 },    { "accent.modRing", 85, 185, 255 },   { "indicator.modulation", 235, 252, 252 },
    { "accent.ember", 255, 122, 25 },     { "accent.live", 255, 60, 118 },      { "semantic.warn", 255, 178, 62 },
    { "semantic.error", 255, 94, 107 },
};

// The expected key and style of one surface role, again placed by the role's numeric value.
struct SurfaceRow
{
    const char* key;
    C fill;
    C border;
    ShadowLevel shadow;
    // topLift and bottomShade are amounts of brightening and darkening, and midPoint is the
    // fraction of the height where the plain fill colour lies.
    float radius, stroke, topLift, bottomShade, midPoint, highlightAlpha;
    bool recessed;
};

// Row 11, surface.displayWell, is the only recessed surface; it has no lift or shade of its own in
// the table.
const SurfaceRow builtInSurfaces[] = {
    { "app.canvas", C::surfaceBase, C::borderSubtle, ShadowLevel::none, 0, 0, 0.012f, 0.02f, 0.58f, 0, false },
    { "rail.header", C::surfaceRaised, C::borderSubtle, ShadowLevel::none, 0, 0, 0.03f, 0.026f, 0.56f, 0, false },
    { "rail.footer", C::surfaceRaised, C::borderSubtle, ShadowLevel::none, 0, 0, 0.018f, 0.032f, 0.42f, 0, false },
    { "surface.card", C::surfaceRaised, C::borderSubtle, ShadowLevel::none, 8, 0, 0.045f, 0.095f, 0.5f, 0.18f, false },
    { "surface.cardRaised", C::surfaceRaised, C::borderSubtle, ShadowLevel::sm, 8, 1, 0.06f, 0.082f, 0.48f, 0.22f, false },
    { "surface.control", C::surfaceOverlay, C::borderSubtle, ShadowLevel::none, 4, 1, 0.04f, 0.075f, 0.48f, 0.1f, false },
    { "surface.controlActive", C::accentSelection, C::borderFocus, ShadowLevel::none, 4, 1, 0.03f, 0.045f, 0.48f, 0.2f, false },
    { "control.value", C::surfaceOverlay, C::borderSubtle, ShadowLevel::none, 2, 1, 0.026f, 0.09f, 0.42f, 0.06f, false },
    { "control.toggle", C::surfaceRaised, C::borderSubtle, ShadowLevel::none, 4, 1, 0.05f, 0.055f, 0.52f, 0.14f, false },
    { "control.choice", C::surfaceOverlay, C::borderSubtle, ShadowLevel::none, 2, 1, 0.018f, 0.068f, 0.46f, 0.08f, false },
    { "control.command", C::surfaceOverlay, C::borderSubtle, ShadowLevel::none, 4, 1, 0.06f, 0.07f, 0.5f, 0.16f, false },
    { "surface.displayWell", C::surfacePanel, C::borderSubtle, ShadowLevel::none, 4, 1, 0, 0, 0.5f, 0, true },
    { "surface.popup", C::surfaceRaised, C::borderSubtle, ShadowLevel::lg, 8, 1, 0.07f, 0.07f, 0.46f, 0.24f, false },
    { "surface.overlay", C::surfaceOverlay, C::borderSubtle, ShadowLevel::md, 8, 1, 0.05f, 0.065f, 0.5f, 0.18f, false },
};

TEST (ThemeModel, BuiltInThemeHoldsEveryRoleSurfaceAndShadowOfTheTables)
{
    const auto theme = makeDefaultTheme();
    EXPECT_EQ (theme.id, "tessik.dark");
    EXPECT_EQ (theme.displayName, "Tessik Dark");
    EXPECT_TRUE (theme.isDark);
    // The sizes are checked on the stored entries because the lookups below cannot show a gap:
    // colour() and surface() would fill a missing entry from the built-in theme.
    EXPECT_EQ (theme.colours.size(), 22u);
    EXPECT_EQ (theme.shadows.size(), 4u);
    EXPECT_EQ (theme.surfaces.size(), 14u);

    // The index serves as both table row and role value, so a role out of order shows up as a
    // wrong name and usually a wrong colour.
    for (int i = 0; i < numColourRoles; ++i)
    {
        const auto& row = builtInColours[i];
        SCOPED_TRACE (row.key);
        EXPECT_EQ (colourRoleName (static_cast<C> (i)), row.key);
        EXPECT_EQ (theme.colour (static_cast<C> (i)), juce::Colour ((juce::uint8) row.r, (juce::uint8) row.g, (juce::uint8) row.b));
    }

    for (int i = 0; i < numSurfaceRoles; ++i)
    {
        const auto& row = builtInSurfaces[i];
        SCOPED_TRACE (row.key);
        EXPECT_EQ (surfaceRoleName (static_cast<S> (i)), row.key);
        const auto style = theme.surface (static_cast<S> (i));
        EXPECT_EQ (style.fill, row.fill);
        EXPECT_EQ (style.border, row.border);
        EXPECT_EQ (style.shadow, row.shadow);
        EXPECT_FLOAT_EQ (style.radius, row.radius);
        EXPECT_FLOAT_EQ (style.stroke, row.stroke);
        EXPECT_FLOAT_EQ (style.topLift, row.topLift);
        EXPECT_FLOAT_EQ (style.bottomShade, row.bottomShade);
        EXPECT_FLOAT_EQ (style.midPoint, row.midPoint);
        EXPECT_FLOAT_EQ (style.highlightAlpha, row.highlightAlpha);
        EXPECT_EQ (style.recessed, row.recessed);
    }

    // Has no horizontal offset, since that is expected to be 0 at each level.
    struct ShadowRow
    {
        ShadowLevel level;
        juce::Colour colour;
        int radius, offsetY;
        float alpha;
    };
    // Radius, drop and alpha all grow from none to lg.
    const ShadowRow shadows[] = { { ShadowLevel::none, juce::Colours::transparentBlack, 0, 0, 0.0f },
                                  { ShadowLevel::sm, juce::Colours::black, 8, 2, 0.18f },
                                  { ShadowLevel::md, juce::Colours::black, 16, 6, 0.22f },
                                  { ShadowLevel::lg, juce::Colours::black, 28, 12, 0.28f } };
    for (const auto& row : shadows)
    {
        const auto spec = theme.shadow (row.level);
        EXPECT_EQ (spec.colour, row.colour);
        EXPECT_EQ (spec.radius, row.radius);
        EXPECT_EQ (spec.offsetX, 0);
        EXPECT_EQ (spec.offsetY, row.offsetY);
        EXPECT_FLOAT_EQ (spec.alpha, row.alpha);
    }
}

TEST (ThemeModel, EmptyThemeAnswersWithBuiltInColoursAndSurfacesButNoShadow)
{
    // A default theme already carries the built-in id, yet holds no colours, shadows or surfaces,
    // so each answer below comes from a fallback.
    const Theme empty;
    EXPECT_EQ (empty.id, "tessik.dark");
    EXPECT_TRUE (empty.colours.empty() && empty.shadows.empty() && empty.surfaces.empty());

    EXPECT_EQ (empty.colour (C::textPrimary), juce::Colour (247, 245, 221));
    EXPECT_TRUE (empty.surface (S::displayWell).recessed);
    EXPECT_EQ (empty.surface (S::displayWell).fill, C::surfacePanel);

    // The built-in sm has radius 8 and alpha 0.18, but a theme without its own entry casts no
    // shadow. A theme that wants shadows must therefore store them.
    const auto sm = empty.shadow (ShadowLevel::sm);
    EXPECT_EQ (sm.colour, juce::Colours::transparentBlack);
    EXPECT_EQ (sm.radius, 0);
    EXPECT_FLOAT_EQ (sm.alpha, 0.0f);
}

TEST (ThemeModel, PartialThemeCompletesOnlyTheMissingRolesFromTheBuiltInTheme)
{
    auto partial = makeDefaultTheme();
    // The binding is a reference, so the assignment changes the stored colours and not copies.
    for (auto& [role, colour] : partial.colours)
        colour = juce::Colours::white;
    partial.colours.erase (C::accentLive);

    // The fallback is the built-in theme, never whatever happens to be active.
    auto other = makeDefaultTheme();
    // Green stands in the active theme as a decoy: if the fallback read that theme, the check
    // below would get green and not (255, 60, 118).
    other.colours[C::accentLive] = juce::Colours::green;
    activeTheme().assign (other);

    EXPECT_EQ (partial.colour (C::accentLive), juce::Colour (255, 60, 118));
    // The other 21 roles must stay white, which shows that one missing entry does not pull in the
    // rest of the built-in theme.
    for (int i = 0; i < numColourRoles; ++i)
    {
        if (static_cast<C> (i) != C::accentLive)
        {
            EXPECT_EQ (partial.colour (static_cast<C> (i)), juce::Colours::white);
        }
    }

    // Takes the green decoy out of the shared active theme again.
    activeTheme().assign (makeDefaultTheme());
}

TEST (ThemeModel, FallbackIsBuiltOnceNotOnEveryMissingRole)
{
    const Theme empty;
    (void) empty.colour (C::textMuted); // first use may build the shared built-in theme

    // Must come after the first lookup, or the one-time building of the shared theme would be
    // counted as well.
    quarlow::test::AllocationGuard guard;
    // 1000 rounds pass through the 22 colour roles and the 14 surface roles many times over.
    for (int i = 0; i < 1000; ++i)
    {
        (void) empty.colour (static_cast<C> (i % numColourRoles));
        (void) empty.surface (static_cast<S> (i % numSurfaceRoles));
    }
    // Building a theme fills its containers and so allocates memory; a count of zero means that no
    // lookup built one.
    EXPECT_EQ (guard.allocations(), 0u);
    // Both calls must return a reference to the same object, not to equal copies.
    EXPECT_EQ (&builtInTheme(), &builtInTheme());
}

TEST (ThemeModel, ValuesOutsideTheEnumerationsHaveNoNameAndNoFallback)
{
    EXPECT_EQ (colourRoleName (C::accentPrimaryText), "accent.primaryText");
    // The roles run from 0 to 21, so 22 is the first value past the end; -1 tests the other side,
    // where a check of the upper limit alone would let it through.
    EXPECT_EQ (colourRoleName (static_cast<C> (22)), "");
    EXPECT_EQ (colourRoleName (static_cast<C> (-1)), "");
    EXPECT_EQ (surfaceRoleName (static_cast<S> (14)), "");

    const auto theme = makeDefaultTheme();
    // Not even the fallback knows this role, so the lookup ends at transparent black.
    EXPECT_EQ (theme.colour (static_cast<C> (22)), juce::Colours::transparentBlack);
    // An unknown surface gets a default SurfaceStyle, not the style of some other role.
    EXPECT_FLOAT_EQ (theme.surface (static_cast<S> (99)).radius, SurfaceStyle().radius);
}

TEST (ThemeModel, AssignPublishesTheWholeThemeAtOnce)
{
    Theme published;
    published.id = "light.one";
    published.displayName = "Light One";
    published.isDark = false;
    // One colour and one surface are enough to tell replacement from merging.
    published.colours[C::textPrimary] = juce::Colours::black;
    published.surfaces[S::card] = SurfaceStyle();

    // The theme is moved from here, so published must not be read after this line.
    activeTheme().assign (std::move (published));

    const auto& active = activeTheme();
    EXPECT_EQ (active.id, "light.one");
    EXPECT_EQ (active.displayName, "Light One");
    EXPECT_FALSE (active.isDark);
    // One entry, not 22: assign replaces the earlier colours and does not merge into them.
    EXPECT_EQ (active.colours.size(), 1u);
    EXPECT_TRUE (active.shadows.empty());
    EXPECT_EQ (active.colour (C::textPrimary), juce::Colours::black);
    // Missing from the published theme, so it is answered from the built-in colours, even though
    // this theme is light.
    EXPECT_EQ (active.colour (C::textMuted), juce::Colour (187, 215, 219));

    activeTheme().assign (makeDefaultTheme());
    // The full count shows that the default theme is back for the tests that follow.
    EXPECT_EQ (activeTheme().colours.size(), 22u);
}
} // namespace
