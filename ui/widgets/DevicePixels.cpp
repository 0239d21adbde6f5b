#include "DevicePixels.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
using SoftwareContext = juce::RenderingHelpers::StackBasedLowLevelGraphicsContext<juce::RenderingHelpers::SoftwareRendererSavedState>;

// The software renderer keeps its transform in its state stack, which it does not show: this
// names the member so that the transform can be read (never changed).
struct SoftwareContextState : SoftwareContext
{
    static auto stackMember() { return &SoftwareContextState::stack; }
};

// Device offsets are kept to a 256th of a pixel (the renderer's own sub-pixel step), so that
// rounding noise of the transform does not count as a move.
float pixelFraction (float position)
{
    const float steps = std::round ((position - std::floor (position)) * 256.0f);
    return steps >= 256.0f ? 0.0f : steps / 256.0f;
}
} // namespace

DevicePlacement devicePlacement (juce::Graphics& g, juce::Point<float> areaTopLeft)
{
    DevicePlacement placement;
    auto& context = g.getInternalContext();
    auto* software = dynamic_cast<SoftwareContext*> (&context);
    if (software == nullptr)
    {
        placement.scale = juce::jmax (0.01f, context.getPhysicalPixelScaleFactor());
        return placement;
    }
    const auto t = (software->*SoftwareContextState::stackMember())->transform.getTransform();
    if (t.mat01 != 0.0f || t.mat10 != 0.0f || t.mat00 <= 0.0f || std::abs (t.mat00 - t.mat11) > 1.0e-5f * t.mat00)
    {
        placement.scale = juce::jmax (0.01f, context.getPhysicalPixelScaleFactor());
        return placement;
    }
    placement.scale = t.mat00;
    placement.offset = { pixelFraction (t.mat00 * areaTopLeft.x + t.mat02), pixelFraction (t.mat11 * areaTopLeft.y + t.mat12) };
    placement.exact = true;
    return placement;
}

juce::Image renderAtDevicePixels (const DevicePlacement& placement, juce::Rectangle<float> area, juce::Image::PixelFormat format,
                                  const std::function<void (juce::Graphics&)>& paint)
{
    if (area.isEmpty())
        return {};
    const float s = placement.scale;
    const int w = juce::jmax (1, (int) std::ceil (area.getWidth() * s + placement.offset.x));
    const int h = juce::jmax (1, (int) std::ceil (area.getHeight() * s + placement.offset.y));
    juce::Image image (format, w, h, true, juce::SoftwareImageType());
    juce::Graphics ig (image);
    ig.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (s).translated (placement.offset));
    paint (ig);
    return image;
}

void drawAtDevicePixels (juce::Graphics& g, const juce::Image& image, const DevicePlacement& placement, juce::Rectangle<float> area,
                         juce::Point<int> piece)
{
    if (! image.isValid())
        return;
    const auto toArea = juce::AffineTransform::translation ((float) piece.x - placement.offset.x, (float) piece.y - placement.offset.y)
                            .scaled (1.0f / placement.scale)
                            .translated (area.getPosition());
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    // Placed on whole device pixels the transform is a shift, which the renderer copies without
    // filtering only at this quality; any other placement is resampled as usual.
    if (placement.exact)
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, toArea);
}
} // namespace quarlow::ui::widgets
