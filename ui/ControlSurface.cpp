/*
 * Paints a control's background as layers in a fixed order: surface and shading, hover, press,
 * active mark, state outlines, veil, focus ring. The variant supplies the look, the state flags
 * decide which layers appear, and the colours come from the active theme at each paint. Only the
 * bottom layer goes through a pixel cache kept with a component. Later layers cover earlier ones,
 * so moving a block changes the picture.
 */
#include "ControlSurface.h"
#include "SurfaceVariantStyle.h"
#include "tessik/theme/ComponentPixelCaches.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"

namespace quarlow::ui
{
namespace
{
using tessik::theme::ColourRole;

// Sizes stop at zero: a 1 px wide area inset by 1 gets width 0, not -1.
juce::Rectangle<float> inset (const juce::Rectangle<float>& r, float d)
{
    return { r.getX() + d, r.getY() + d, juce::jmax (0.0f, r.getWidth() - 2.0f * d), juce::jmax (0.0f, r.getHeight() - 2.0f * d) };
}

// The stroke is centred on the inset edge, so a width of 2 with an inset of 1 lies wholly inside
// the area.
void outline (juce::Graphics& g, const juce::Rectangle<float>& r, float insetBy, float width, juce::Colour colour, float radius)
{
    g.setColour (colour);
    g.drawRoundedRectangle (inset (r, insetBy), radius, width);
}
} // namespace

void paintControlSurface (juce::Graphics& g, const juce::Rectangle<float>& r, const SurfaceState& s)
{
    if (r.isEmpty())
        return;

    const auto& theme = tessik::theme::activeTheme();
    const auto style = surfaceVariantStyle (s.variant);
    const int code = s.visualState();
    const bool active = s.isActive();
    const float radius = style.radius;
    const auto surfaceRole = active ? style.activeSurface : style.restSurface;

    // The surface and its shading change only with the theme, the size, the role and the place
    // under the light: kept as pixels with the control where it has one.
    const auto fill = theme.colour (theme.surface (surfaceRole).fill);
    const auto shading = s.component != nullptr ? tessik::theme::wellShadingFor (*s.component, r, fill, false, 0.45f)
                                                : tessik::theme::WellShading();
    const auto paintBase = [&] (juce::Graphics& target)
    {
        tessik::theme::paintSurface (target, r, surfaceRole, radius, 1.0f);
        tessik::theme::paintWellShading (target, shading, r, radius, fill, false);
    };
    // keptWith goes before component as the holder of the cache; with neither, the base is painted
    // directly.
    if (auto* keeper = s.keptWith != nullptr ? s.keptWith : s.component)
    {
        tessik::theme::PixelCache::Key key;
        // The key must tell apart whatever changes the look of paintBase, or old pixels would
        // show. Hover and press are not in it, so moving the pointer over the control needs no new
        // pixels.
        tessik::theme::addSurfaceKey (key, r, surfaceRole, radius, 1.0f);
        tessik::theme::addToKey (key, shading);
        tessik::theme::pixelCacheFor (*keeper, r).paint (g, tessik::theme::surfaceReach (r, surfaceRole), std::move (key), paintBase);
    }
    else
    {
        paintBase (g);
    }

    if (s.hovered && s.enabled && code != visual_state::pressed)
    {
        g.setColour (theme.colour (style.activeOutline ? ColourRole::surfaceLifted : ColourRole::surfaceOverlay).withAlpha (0.07f));
        g.fillRoundedRectangle (r, radius);
    }

    if (s.pressed && s.enabled)
    {
        g.setColour (juce::Colours::black.withAlpha (0.24f));
        g.fillRoundedRectangle (r, radius);
    }

    if (active && s.enabled)
    {
        if (style.activeOutline)
            outline (g, r, 0.5f, 1.0f, theme.colour (ColourRole::textPrimary), radius);

        if (! style.noMark)
        {
            const auto bar = style.insetMark ? juce::Rectangle<float> (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (0.0f, r.getWidth() - 2.0f), 2.0f)
                                             : juce::Rectangle<float> (r.getX(), r.getY(), r.getWidth(), 2.0f);
            // A selected control's bar takes the selection colour instead of the variant's own.
            g.setColour (theme.colour (s.selected ? ColourRole::accentSelection : style.markColour));
            g.fillRect (bar);
        }
    }

    if (s.enabled)
    {
        const auto modRing = theme.colour (ColourRole::accentModRing);
        const auto error = theme.colour (ColourRole::semanticError);
        const auto warn = theme.colour (ColourRole::semanticWarn);

        // Several of these flags can be set at once, and the later outline is drawn over the
        // earlier: an invalid control gets its error ring on top of a live one. Only the route
        // hint gives way entirely, when the control is the route target.
        if (s.modulated)
            outline (g, r, 0.5f, 1.5f, modRing.withAlpha (0.72f), radius);
        if (s.routeHint && ! s.routeTarget)
            outline (g, r, 1.0f, 1.5f, modRing.withAlpha (0.48f), radius);
        if (s.routeTarget)
            outline (g, r, 1.0f, 2.0f, modRing, radius);
        if (s.error)
            outline (g, r, 1.0f, 2.0f, error, radius);
        if (s.caution)
            outline (g, r, 0.5f, 1.0f, warn, radius);
        if (s.warning)
            outline (g, r, 0.5f, 1.0f, warn.withAlpha (0.7f), radius);
        if (s.live)
            outline (g, r, 0.75f, 1.5f, theme.colour (ColourRole::accentLive).withAlpha (0.86f), radius);
        if (s.invalid)
            outline (g, r, 0.5f, 2.0f, error, radius);
    }

    if (! s.enabled)
    {
        // Towards the ground, not to black: a black veil turned the light looks' controls into
        // grey slabs that their disabled text could not be read on.
        g.setColour (theme.colour (ColourRole::surfaceBase).withAlpha (0.4f));
        g.fillRoundedRectangle (r, radius);
    }
    else if (s.dimmed)
    {
        // The two veils do not add up: a control both disabled and dimmed gets just the 0.4 one
        // above.
        g.setColour (theme.colour (ColourRole::surfaceBase).withAlpha (0.3f));
        g.fillRoundedRectangle (r, radius);
    }

    // Comes last, so the dimming veil does not weaken the ring.
    if (s.focused && s.enabled)
        tessik::theme::paintFocusRing (g, r, 0, radius);
}
} // namespace quarlow::ui
