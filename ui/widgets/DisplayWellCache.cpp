#include "DisplayWellCache.h"

#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
double bits (juce::Colour colour)
{
    return (double) colour.getARGB(); // exact in a double
}
} // namespace

DisplayWellCache::Key DisplayWellCache::keyFor (const juce::Component& component, juce::Rectangle<float> area, float scale)
{
    using namespace tessik::theme;
    const auto& theme = activeTheme();
    const auto style = theme.surface (SurfaceRole::displayWell);
    const auto shadow = theme.shadow (style.shadow);
    const auto& light = wellLight;
    auto* top = component.getTopLevelComponent();
    const auto inTop = top != nullptr ? top->getLocalPoint (&component, area.getPosition()) : area.getPosition();

    using D = double;
    return { area.getWidth(), area.getHeight(), scale, inTop.x, inTop.y,
             (D) style.fill, (D) style.border, (D) style.shadow, style.radius, style.stroke, style.topLift,
             style.bottomShade, style.midPoint, style.highlightAlpha, style.recessed ? 1.0 : 0.0, theme.isDark ? 1.0 : 0.0,
             bits (theme.colour (style.fill)), bits (theme.colour (style.border)), bits (theme.colour (ColourRole::surfaceOverlay)),
             bits (theme.colour (ColourRole::surfaceRaised)), bits (shadow.colour), (D) shadow.radius, shadow.alpha,
             light.enabled ? 1.0 : 0.0, light.position.x, light.position.y, light.range, light.intensity };
}

void DisplayWellCache::paint (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area)
{
    if (area.isEmpty())
        return;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto wanted = keyFor (component, area, scale);
    // A shadow reaches past the area, where the image has no pixels: paint such a well directly.
    if (tessik::theme::activeTheme().surface (tessik::theme::SurfaceRole::displayWell).shadow != tessik::theme::ShadowLevel::none)
    {
        tessik::theme::paintDisplayWell (g, component, area, tessik::theme::SurfaceRole::displayWell);
        return;
    }

    if (! image.isValid() || wanted != key)
    {
        const int w = juce::jmax (1, (int) std::ceil (area.getWidth() * scale));
        const int h = juce::jmax (1, (int) std::ceil (area.getHeight() * scale));
        image = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics ig (image);
        ig.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale));
        tessik::theme::paintDisplayWell (ig, component, area, tessik::theme::SurfaceRole::displayWell);
        splitOpaqueBand();
        key = wanted;
        ++renders;
    }
    // At 1:1 on whole pixels: the rows that cover everything are copied, only the rounded ends
    // are blended. Otherwise the whole image is scaled into place.
    if (scale != 1.0f || area.getPosition() != area.getPosition().toInt().toFloat())
    {
        g.drawImage (image, area);
        return;
    }
    const int x = (int) area.getX(), y = (int) area.getY(), w = image.getWidth();
    if (opaqueBand.isNull())
    {
        g.drawImageAt (image, x, y);
        return;
    }
    g.drawImage (image, x, y, w, opaqueTop, 0, 0, w, opaqueTop);
    g.drawImageAt (opaqueBand, x, y + opaqueTop);
    const int bottomStart = opaqueTop + opaqueBand.getHeight();
    g.drawImage (image, x, y + bottomStart, w, image.getHeight() - bottomStart, 0, bottomStart, w, image.getHeight() - bottomStart);
}

void DisplayWellCache::splitOpaqueBand()
{
    opaqueBand = {};
    const int w = image.getWidth(), h = image.getHeight();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto rowOpaque = [&] (int row) {
        for (int col = 0; col < w; ++col)
            if (pixels.getPixelColour (col, row).getAlpha() != 255)
                return false;
        return true;
    };
    int top = 0;
    while (top < h && ! rowOpaque (top))
        ++top;
    int bottom = top;
    while (bottom < h && rowOpaque (bottom))
        ++bottom;
    if (bottom - top < 2)
        return;
    opaqueTop = top;
    opaqueBand = image.getClippedImage ({ 0, top, w, bottom - top }).convertedToFormat (juce::Image::RGB);
}
} // namespace quarlow::ui::widgets
