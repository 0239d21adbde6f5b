/*
 * Builds the library's default theme from constant tables: colours by role, shadows by level and
 * surface styles by role. Surface styles name colour roles and shadow levels instead of holding
 * values, so a change to one colour in makeDefaultTheme reaches every surface style that refers to
 * its role.
 */
#include "Theme.h"

namespace tessik::theme
{
namespace
{
// Pairs a style with the role it belongs to. The rows are stored by this role, so their order in
// the table is free, unlike that of the colour table in makeDefaultTheme.
struct SurfaceRow
{
    SurfaceRole role;
    SurfaceStyle style;
};

using C = ColourRole;
using S = ShadowLevel;

// fill, border, shadow, radius, stroke, topLift, bottomShade, midPoint, highlightAlpha, recessed
const SurfaceRow surfaceRows[] = {
    { SurfaceRole::appCanvas, { C::surfaceBase, C::borderSubtle, S::none, 0.0f, 0.0f, 0.012f, 0.02f, 0.58f, 0.0f, false } },
    { SurfaceRole::railHeader, { C::surfaceRaised, C::borderSubtle, S::none, 0.0f, 0.0f, 0.03f, 0.026f, 0.56f, 0.0f, false } },
    { SurfaceRole::railFooter, { C::surfaceRaised, C::borderSubtle, S::none, 0.0f, 0.0f, 0.018f, 0.032f, 0.42f, 0.0f, false } },
    { SurfaceRole::card, { C::surfaceRaised, C::borderSubtle, S::none, 8.0f, 0.0f, 0.045f, 0.095f, 0.5f, 0.18f, false } },
    { SurfaceRole::cardRaised, { C::surfaceRaised, C::borderSubtle, S::sm, 8.0f, 1.0f, 0.06f, 0.082f, 0.48f, 0.22f, false } },
    { SurfaceRole::control, { C::surfaceOverlay, C::borderSubtle, S::none, 4.0f, 1.0f, 0.04f, 0.075f, 0.48f, 0.1f, false } },
    { SurfaceRole::controlActive, { C::accentSelection, C::borderFocus, S::none, 4.0f, 1.0f, 0.03f, 0.045f, 0.48f, 0.2f, false } },
    { SurfaceRole::controlValue, { C::surfaceOverlay, C::borderSubtle, S::none, 2.0f, 1.0f, 0.026f, 0.09f, 0.42f, 0.06f, false } },
    { SurfaceRole::controlToggle, { C::surfaceRaised, C::borderSubtle, S::none, 4.0f, 1.0f, 0.05f, 0.055f, 0.52f, 0.14f, false } },
    { SurfaceRole::controlChoice, { C::surfaceOverlay, C::borderSubtle, S::none, 2.0f, 1.0f, 0.018f, 0.068f, 0.46f, 0.08f, false } },
    { SurfaceRole::controlCommand, { C::surfaceOverlay, C::borderSubtle, S::none, 4.0f, 1.0f, 0.06f, 0.07f, 0.5f, 0.16f, false } },
    { SurfaceRole::displayWell, { C::surfacePanel, C::borderSubtle, S::none, 4.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, true } },
    { SurfaceRole::popup, { C::surfaceRaised, C::borderSubtle, S::lg, 8.0f, 1.0f, 0.07f, 0.07f, 0.46f, 0.24f, false } },
    { SurfaceRole::overlay, { C::surfaceOverlay, C::borderSubtle, S::md, 8.0f, 1.0f, 0.05f, 0.065f, 0.5f, 0.18f, false } },
};
} // namespace

Theme makeDefaultTheme()
{
    Theme theme;

    // The position in this table is the role: the loop below casts the index to ColourRole, so the
    // triples must follow the order of the enum's values. A role inserted in the middle of the
    // enum needs its triple at the same place, or every later role takes its neighbour's colour.
    // Too few triples still compile, and the missing ones are zero-filled, which gives black. Some
    // triples repeat, such as the first and the thirteenth (30, 43, 39); they are separate roles
    // and must be edited one by one.
    const juce::uint8 rgb[numColourRoles][3] = {
        { 30, 43, 39 },    { 26, 47, 50 },    { 15, 22, 17 },    { 34, 62, 68 },   { 33, 65, 73 },
        { 89, 137, 150 },  { 215, 255, 56 },  { 247, 245, 221 }, { 187, 215, 219 }, { 168, 187, 193 },
        { 200, 245, 0 },   { 154, 187, 41 },  { 30, 43, 39 },    { 200, 245, 0 },  { 85, 185, 255 },
        { 26, 39, 0 },     { 85, 185, 255 },  { 235, 252, 252 }, { 255, 122, 25 }, { 255, 60, 118 },
        { 255, 178, 62 },  { 255, 94, 107 },
    };
    // The three-component constructor makes every colour here opaque.
    for (int i = 0; i < numColourRoles; ++i)
        theme.colours[static_cast<ColourRole> (i)] = juce::Colour (rgb[i][0], rgb[i][1], rgb[i][2]);

    // Each level is set by name, so these lines may stand in any order. From sm to lg the first
    // number rises 8, 16, 28 and the last 0.18, 0.22, 0.28.
    theme.shadows[S::none] = { juce::Colours::transparentBlack, 0, 0, 0, 0.0f };
    theme.shadows[S::sm] = { juce::Colours::black, 8, 0, 2, 0.18f };
    theme.shadows[S::md] = { juce::Colours::black, 16, 0, 6, 0.22f };
    theme.shadows[S::lg] = { juce::Colours::black, 28, 0, 12, 0.28f };

    // A surface role without a row gets no style here and keeps what a new Theme holds for it.
    for (const auto& row : surfaceRows)
        theme.surfaces[row.role] = row.style;

    return theme;
}
} // namespace tessik::theme
