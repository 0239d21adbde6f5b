/*
 * Paints a themed surface in layers: shadow first, then a raised or recessed body, then the
 * border, with colours and style read from the active theme during the call. The cached well path
 * works out a key and a reach before painting and hands both to PixelCache with a painter that
 * runs only when the key or the pixel placement has changed. This holds only while the key covers
 * every value the painter reads and the reach encloses all it draws. Since the active theme is
 * shared and read without a lock, these functions belong on the message thread.
 */
#include "SurfacePainters.h"
#include "ComponentPixelCaches.h"
#include "Theme.h"
#include "WellTexture.h"

namespace tessik::theme
{
namespace
{
juce::Rectangle<float> band (const juce::Rectangle<float>& area, float y, float height)
{
    return { area.getX(), y, area.getWidth(), height };
}

// The size stops at zero while the origin still moves by the inset: a width of 3 with an inset of
// 2 gives 0, not -1.
juce::Rectangle<float> reducedClamped (const juce::Rectangle<float>& area, float inset)
{
    return { area.getX() + inset, area.getY() + inset, juce::jmax (0.0f, area.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, area.getHeight() - 2.0f * inset) };
}

// Shared by drawShadowSpec and surfaceReach, so that the reach grows exactly when a shadow is
// drawn.
bool casts (const ShadowSpec& spec)
{
    return spec.alpha > 0.0f && spec.radius > 0;
}

juce::Rectangle<float> shadowArea (const juce::Rectangle<float>& area, const ShadowSpec& spec)
{
    // Whole-number division: a radius of 10 spreads by 2, and one below 4 by nothing, which leaves
    // the shadow at the area's size, moved only by its offsets.
    const int spread = spec.radius / 4;
    return { area.getX() + (float) (spec.offsetX - spread), area.getY() + (float) (spec.offsetY - spread),
             juce::jmax (0.0f, area.getWidth() + 2.0f * (float) spread), juce::jmax (0.0f, area.getHeight() + 2.0f * (float) spread) };
}

void drawShadowSpec (juce::Graphics& g, const juce::Rectangle<float>& area, const ShadowSpec& spec, float cornerRadius)
{
    if (! casts (spec))
        return;

    const auto shadow = shadowArea (area, spec);
    // An alpha of 0.5 is drawn at 0.225. The corner radius is not enlarged with the spread.
    g.setColour (spec.colour.withAlpha (spec.alpha * 0.45f));
    g.fillRoundedRectangle (shadow, cornerRadius);
}

void paintRaisedBody (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceStyle& style, juce::Colour fill,
                      const Theme& theme)
{
    juce::ColourGradient gradient (fill.brighter (style.topLift), area.getCentreX(), area.getY(),
                                   fill.darker (style.bottomShade), area.getCentreX(), area.getBottom(), false);
    // The plain fill sits at midPoint between the lifted top and the shaded bottom. The clamp
    // keeps a theme's value inside the 0 to 1 that a gradient position allows.
    gradient.addColour (juce::jlimit (0.0, 1.0, (double) style.midPoint), fill);
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (area, style.radius);

    if (style.highlightAlpha > 0.0f)
    {
        g.setColour (theme.colour (ColourRole::surfaceOverlay).brighter (0.1f).withAlpha (style.highlightAlpha));
        g.fillRoundedRectangle (band (area, area.getY(), 2.0f), style.radius);
    }
}

// The layers build on each other: the flat fill, darkness fading in from the top and the bottom,
// then thin edge lines over both.
void paintRecessedBody (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceStyle& style, juce::Colour fill,
                        const Theme& theme)
{
    const bool dark = theme.isDark;
    g.setColour (fill);
    g.fillRoundedRectangle (area, style.radius);

    // The shade takes 28 % of the height up to 18 pixels: 11.2 for a height of 40, 18 for a height
    // of 100.
    const float topDepth = juce::jmin (0.28f * area.getHeight(), 18.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (dark ? 0.34f : 0.1f), 0.0f, area.getY(),
                                             juce::Colours::transparentBlack, 0.0f, area.getY() + topDepth, false));
    // Past its end the gradient stays transparent, so filling the whole area leaves the lower part
    // unchanged and still follows the rounded corners.
    g.fillRoundedRectangle (area, style.radius);

    const float bottomDepth = juce::jmin (0.22f * area.getHeight(), 16.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, area.getBottom() - bottomDepth,
                                             juce::Colours::black.withAlpha (dark ? 0.18f : 0.05f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, style.radius);

    g.setColour (juce::Colours::black.withAlpha (dark ? 0.3f : 0.07f));
    g.fillRoundedRectangle (band (area, area.getY(), 2.0f), style.radius);

    // Has to follow the two-pixel band, as it goes over the upper half of it.
    g.setColour (fill.darker (dark ? 0.4f : 0.15f));
    g.fillRoundedRectangle (band (area, area.getY(), 1.0f), style.radius);

    // The light lower edge takes its colour from surfaceRaised whatever the fill is, which is why
    // addSurfaceKey includes that role.
    g.setColour (theme.colour (ColourRole::surfaceRaised).brighter (0.1f));
    g.fillRoundedRectangle (band (area, area.getBottom() - 1.0f, 1.0f), style.radius);
}

void paintBorder (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceStyle& style, const Theme& theme)
{
    if (style.stroke <= 0.0f)
        return;
    g.setColour (theme.colour (style.border));
    // A stroke is centred on its path, so an inset of half its width keeps the outer edge on the
    // area: a stroke of 2 moves the path in by 1.
    g.drawRoundedRectangle (reducedClamped (area, style.stroke * 0.5f), style.radius, style.stroke);
}

// Picks the style only for its shading values; paintRoleSurface then overwrites fill, border,
// radius and stroke.
SurfaceRole styleForFill (ColourRole fill)
{
    if (fill == ColourRole::surfaceBase) return SurfaceRole::appCanvas;
    if (fill == ColourRole::surfacePanel) return SurfaceRole::displayWell;
    if (fill == ColourRole::surfaceOverlay) return SurfaceRole::control;
    if (fill == ColourRole::accentSelection) return SurfaceRole::controlActive;
    return SurfaceRole::card; // surface.raised and every other role
}
} // namespace

void paintSurface (juce::Graphics& g, const juce::Rectangle<float>& area, SurfaceRole role, float radius, float stroke)
{
    if (area.isEmpty())
        return;

    const auto& theme = activeTheme();
    // A copy, so the overrides below never reach the shared theme. An override of 0 counts: it
    // gives square corners or no border.
    auto style = theme.surface (role);
    if (radius >= 0.0f)
        style.radius = radius;
    if (stroke >= 0.0f)
        style.stroke = stroke;

    if (style.shadow != ShadowLevel::none)
        drawShadowSpec (g, area, theme.shadow (style.shadow), style.radius);

    const auto fill = theme.colour (style.fill);
    if (style.recessed)
        paintRecessedBody (g, area, style, fill, theme);
    else
        paintRaisedBody (g, area, style, fill, theme);

    paintBorder (g, area, style, theme);
}

// Keys compare as plain lists of numbers, so the order here must stay fixed. A theme value newly
// read by paintSurface or its helpers must be added here too, or a cache would go on showing old
// pixels after that value changes.
void addSurfaceKey (PixelCache::Key& key, const juce::Rectangle<float>& area, SurfaceRole role, float radius, float stroke)
{
    const auto& theme = activeTheme();
    const auto style = theme.surface (role);
    const auto shadow = theme.shadow (style.shadow);
    // The overrides go in as passed, next to the style's own radius and stroke, so the pair
    // determines what paintSurface will use.
    key.add (area).add (radius).add (stroke).add ((double) role);
    key.add ((double) style.fill).add ((double) style.border).add ((double) style.shadow).add (style.radius).add (style.stroke);
    key.add (style.topLift).add (style.bottomShade).add (style.midPoint).add (style.highlightAlpha).add (style.recessed ? 1.0 : 0.0);
    key.add (theme.isDark ? 1.0 : 0.0).add (theme.colour (style.fill)).add (theme.colour (style.border));
    key.add (theme.colour (ColourRole::surfaceOverlay)).add (theme.colour (ColourRole::surfaceRaised));
    key.add (shadow.colour).add ((double) shadow.radius).add ((double) shadow.offsetX).add ((double) shadow.offsetY).add (shadow.alpha);
}

juce::Rectangle<float> surfaceReach (const juce::Rectangle<float>& area, SurfaceRole role)
{
    const auto& theme = activeTheme();
    const auto style = theme.surface (role);
    if (style.shadow == ShadowLevel::none || ! casts (theme.shadow (style.shadow)))
        return area;
    // An area of 100 by 40 at the origin, with shadow radius 12 and offset (0, 2), has a spread of
    // 3 and reaches from (-3, -1) to (103, 45).
    return area.getUnion (shadowArea (area, theme.shadow (style.shadow)));
}

void paintShadow (juce::Graphics& g, const juce::Rectangle<float>& area, ShadowLevel level, float cornerRadius)
{
    // A level the theme lacks comes back with zero radius and alpha, so nothing is drawn.
    drawShadowSpec (g, area, activeTheme().shadow (level), cornerRadius);
}

// Draws no shadow and uses the raised body even where the matching style is recessed. Unlike in
// paintSurface, a negative radius becomes 0 and a negative stroke means no border.
void paintRoleSurface (juce::Graphics& g, const juce::Rectangle<float>& area, ColourRole fill, float radius,
                       ColourRole border, float stroke)
{
    if (area.isEmpty())
        return;

    const auto& theme = activeTheme();
    auto style = theme.surface (styleForFill (fill));
    style.fill = fill;
    style.border = border;
    style.radius = juce::jmax (0.0f, radius);
    style.stroke = stroke;

    paintRaisedBody (g, area, style, theme.colour (fill), theme);
    paintBorder (g, area, style, theme);
}

void paintDisplayWell (juce::Graphics& g, const juce::Component& component, const juce::Rectangle<float>& area,
                       SurfaceRole role, float radius, float stroke)
{
    paintSurface (g, area, role, radius, stroke);

    const auto& theme = activeTheme();
    const auto style = theme.surface (role);
    // Resolves the radius override again, because paintSurface changed only its own copy of the
    // style.
    paintWellTexture (g, component, area, radius >= 0.0f ? radius : style.radius, theme.colour (style.fill), style.recessed, 1.0f);
}

void paintDisplayWell (juce::Graphics& g, const juce::Component& component, const juce::Rectangle<float>& area,
                       SurfaceRole role, float radius, float stroke, PixelCache& cache, float opacity)
{
    if (area.isEmpty())
        return;
    const auto& theme = activeTheme();
    const auto style = theme.surface (role);
    const auto fill = theme.colour (style.fill);
    // Computed once for both the key and the painter, so the shading compared is the shading
    // painted.
    const auto shading = wellShadingFor (component, area, fill, style.recessed, 1.0f);

    PixelCache::Key key;
    addSurfaceKey (key, area, role, radius, stroke);
    addToKey (key, shading);
    // Capturing by reference works because the cache calls the painter only during this call and
    // does not store it. Opacity stays out of the key: it is applied when the kept pixels are
    // drawn, so a fade needs no new render.
    cache.paint (g, surfaceReach (area, role), std::move (key), [&] (juce::Graphics& target)
    {
        paintSurface (target, area, role, radius, stroke);
        paintWellShading (target, shading, area, radius >= 0.0f ? radius : style.radius, fill, style.recessed);
    }, opacity);
}

void paintKeptDisplayWell (juce::Graphics& g, juce::Component& component, const juce::Rectangle<float>& area,
                           SurfaceRole role, float radius, float stroke)
{
    paintDisplayWell (g, component, area, role, radius, stroke, pixelCacheFor (component, area));
}

void paintFrameRect (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour fill, juce::Colour border, float radius,
                     float borderWidth)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    g.setColour (fill);
    g.fillRoundedRectangle (area.toFloat(), radius);

    if (borderWidth > 0.0f && ! border.isTransparent())
    {
        // Half a pixel in and one pixel smaller: a 20 by 10 area gives a 19 by 9 outline at 0.5,
        // so a border of width 1 fills whole pixels. A width of 3 reaches one pixel outside the
        // area.
        const juce::Rectangle<float> outline ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                                              (float) juce::jmax (0, area.getWidth() - 1), (float) juce::jmax (0, area.getHeight() - 1));
        g.setColour (border);
        g.drawRoundedRectangle (outline, radius, borderWidth);
    }
}

void paintSurfaceInt (juce::Graphics& g, juce::Rectangle<int> area, SurfaceRole role, float radius, float stroke)
{
    paintSurface (g, area.toFloat(), role, radius, stroke);
}
} // namespace tessik::theme
