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

DisplayWellCache::Key DisplayWellCache::keyFor (const juce::Component& component, juce::Rectangle<float> area,
                                                const DevicePlacement& device) const
{
    using namespace tessik::theme;
    const auto& theme = activeTheme();
    const auto style = theme.surface (SurfaceRole::displayWell);
    const auto shadow = theme.shadow (style.shadow);
    const auto& light = wellLight;
    auto* top = component.getTopLevelComponent();
    const auto inTop = top != nullptr ? top->getLocalPoint (&component, area.getPosition()) : area.getPosition();

    using D = double;
    return { area.getWidth(), area.getHeight(), device.scale, device.offset.x, device.offset.y, device.exact ? 1.0 : 0.0, stroke,
             inTop.x, inTop.y,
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
    // A shadow reaches past the area, where the image has no pixels: paint such a well directly.
    if (tessik::theme::activeTheme().surface (tessik::theme::SurfaceRole::displayWell).shadow != tessik::theme::ShadowLevel::none)
    {
        tessik::theme::paintDisplayWell (g, component, area, tessik::theme::SurfaceRole::displayWell, -1.0f, stroke);
        return;
    }

    const auto device = devicePlacement (g, area.getPosition());
    const auto wanted = keyFor (component, area, device);
    if (! image.isValid() || wanted != key)
    {
        placement = device;
        image = renderAtDevicePixels (device, area, juce::Image::ARGB, [&] (juce::Graphics& ig)
                                      { tessik::theme::paintDisplayWell (ig, component, area, tessik::theme::SurfaceRole::displayWell, -1.0f, stroke); });
        splitOpaqueBand();
        key = wanted;
        ++renders;
    }
    if (opaqueBand.isNull())
    {
        drawAtDevicePixels (g, image, placement, area);
        return;
    }
    drawAtDevicePixels (g, above, placement, area);
    drawAtDevicePixels (g, opaqueBand, placement, area, opaqueTop);
    drawAtDevicePixels (g, below, placement, area, belowTop);
}

void DisplayWellCache::splitOpaqueBand()
{
    above = opaqueBand = below = {};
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
    belowTop = bottom;
    if (top > 0)
        above = image.getClippedImage ({ 0, 0, w, top });
    opaqueBand = image.getClippedImage ({ 0, top, w, bottom - top }).convertedToFormat (juce::Image::RGB);
    if (bottom < h)
        below = image.getClippedImage ({ 0, bottom, w, h - bottom });
}
} // namespace quarlow::ui::widgets
