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
    if (opaqueInterior.image.isNull())
    {
        drawAtDevicePixels (g, image, placement, area);
        return;
    }
    for (const auto& piece : pieces)
        drawAtDevicePixels (g, piece.image, placement, area, piece.at);
    drawAtDevicePixels (g, opaqueInterior.image, placement, area, opaqueInterior.at);
}

void DisplayWellCache::splitOpaqueBand()
{
    pieces.clear();
    opaqueInterior = {};
    const int w = image.getWidth(), h = image.getHeight();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto opaque = [&] (int col, int row) { return pixels.getPixelColour (col, row).getAlpha() == 255; };
    // Off the pixel grid the well's side edges are blended in every row: the columns that hold
    // them are found on the middle row and left out of the opaque test.
    const int middle = h / 2;
    int left = 0, right = w;
    while (left < w && ! opaque (left, middle))
        ++left;
    while (right > left && ! opaque (right - 1, middle))
        --right;
    const auto rowOpaque = [&] (int row)
    {
        for (int col = left; col < right; ++col)
            if (! opaque (col, row))
                return false;
        return true;
    };
    int top = 0;
    while (top < h && ! rowOpaque (top))
        ++top;
    int bottom = top;
    while (bottom < h && rowOpaque (bottom))
        ++bottom;
    if (bottom - top < 2 || right - left < 2)
        return;
    const auto blended = [&] (juce::Rectangle<int> r)
    {
        if (! r.isEmpty())
            pieces.push_back ({ image.getClippedImage (r), r.getPosition() });
    };
    blended ({ 0, 0, w, top });
    blended ({ 0, bottom, w, h - bottom });
    blended ({ 0, top, left, bottom - top });
    blended ({ right, top, w - right, bottom - top });
    opaqueInterior = { image.getClippedImage ({ left, top, right - left, bottom - top }).convertedToFormat (juce::Image::RGB), { left, top } };
}
} // namespace quarlow::ui::widgets
