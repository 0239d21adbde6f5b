#include "PixelCache.h"
#include "DeviceTransform.h"

#include <cmath>
#include <cstring>

namespace tessik::theme
{
namespace
{
// Beyond this many pixels a render costs more memory than the paint is worth.
constexpr double maxPixels = 8.0e6;

bool isOpaque (const juce::Image::BitmapData& pixels, int x, int y)
{
    return reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha() == 255;
}

bool rowIsOpaque (const juce::Image::BitmapData& pixels, int row, int left, int right)
{
    for (int x = left; x < right; ++x)
        if (! isOpaque (pixels, x, row))
            return false;
    return true;
}

// A copy of an area of an image of premultiplied pixels, in the given format (RGB only for an
// area without transparency); null when the area is empty.
juce::Image copyArea (juce::Image& image, juce::Rectangle<int> area, juce::Image::PixelFormat format)
{
    if (area.isEmpty())
        return {};
    const int width = area.getWidth();
    juce::Image copy (format, width, area.getHeight(), false, juce::SoftwareImageType());
    const juce::Image::BitmapData from (image, area.getX(), area.getY(), width, area.getHeight(), juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
    {
        const auto* source = reinterpret_cast<const juce::PixelARGB*> (from.getLinePointer (y));
        if (format == juce::Image::ARGB)
        {
            std::memcpy (to.getLinePointer (y), source, sizeof (juce::PixelARGB) * (size_t) width);
            continue;
        }
        auto* target = to.getLinePointer (y);
        for (int x = 0; x < width; ++x, target += to.pixelStride)
            reinterpret_cast<juce::PixelRGB*> (target)->set (source[x]);
    }
    return copy;
}
} // namespace

void PixelCache::paint (juce::Graphics& g, const juce::Rectangle<float>& reach, Key wanted,
                        const std::function<void (juce::Graphics&)>& painter)
{
    if (reach.isEmpty() || g.isClipEmpty())
        return;

    const auto transform = deviceTransform (g);
    const bool axisAligned = transform.has_value() && transform->mat01 == 0.0f && transform->mat10 == 0.0f
                             && transform->mat00 > 0.0f && transform->mat11 > 0.0f;
    const auto device = axisAligned ? reach.transformedBy (*transform).getSmallestIntegerContainer() : juce::Rectangle<int>();
    if (! axisAligned || device.isEmpty() || (double) device.getWidth() * (double) device.getHeight() > maxPixels)
    {
        painter (g);
        return;
    }

    // The render's own transform: the device transform moved so that the reach starts at pixel 0.
    auto toImage = transform->translated (static_cast<float> (-device.getX()), static_cast<float> (-device.getY()));
    // The same place on the pixel grid, reached from another repaint origin, differs in the last
    // bits of the float: kept to a 256th of a pixel (the renderer's own step), it is the same key.
    toImage.mat02 = std::round (toImage.mat02 * 256.0f) / 256.0f;
    toImage.mat12 = std::round (toImage.mat12 * 256.0f) / 256.0f;
    wanted.add (toImage.mat00).add (toImage.mat11).add (toImage.mat02).add (toImage.mat12).add (device.getWidth()).add (device.getHeight());
    if (slices.empty() || wanted != key)
    {
        render (toImage, device.getWidth(), device.getHeight(), painter);
        key = std::move (wanted);
    }

    // Back through the inverse of the device transform, so that each slice lands on whole pixels;
    // the low resampling quality rounds away the float error instead of interpolating.
    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto toUser = transform->inverted();
    for (const auto& slice : slices)
        g.drawImageTransformed (slice.image, juce::AffineTransform::translation (static_cast<float> (device.getX() + slice.left),
                                                                                 static_cast<float> (device.getY() + slice.top))
                                                 .followedBy (toUser));
}

void PixelCache::render (const juce::AffineTransform& toImage, int width, int height, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics ig (image);
        ig.addTransform (toImage);
        painter (ig);
    }
    ++renders;

    // Off the pixel grid a drawing's side edges are blended in every row: the columns that hold
    // them are found on the middle row, kept apart and left out of the opaque test.
    int opaqueTop = 0, opaqueEnd = 0, left = 0, right = width;
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const int middle = height / 2;
        while (left < width && ! isOpaque (pixels, left, middle))
            ++left;
        while (right > left && ! isOpaque (pixels, right - 1, middle))
            --right;
        while (opaqueTop < height && ! rowIsOpaque (pixels, opaqueTop, left, right))
            ++opaqueTop;
        opaqueEnd = opaqueTop;
        while (opaqueEnd < height && rowIsOpaque (pixels, opaqueEnd, left, right))
            ++opaqueEnd;
    }

    slices.clear();
    if (opaqueEnd - opaqueTop < 2 || right - left < 2)
    {
        slices.push_back ({ image, 0, 0 });
        return;
    }
    const auto add = [this, &image] (juce::Rectangle<int> area, juce::Image::PixelFormat format)
    {
        if (auto piece = copyArea (image, area, format); piece.isValid())
            slices.push_back ({ std::move (piece), area.getY(), area.getX() });
    };
    add ({ 0, 0, width, opaqueTop }, juce::Image::ARGB);
    add ({ 0, opaqueTop, left, opaqueEnd - opaqueTop }, juce::Image::ARGB);
    add ({ left, opaqueTop, right - left, opaqueEnd - opaqueTop }, juce::Image::RGB);
    add ({ right, opaqueTop, width - right, opaqueEnd - opaqueTop }, juce::Image::ARGB);
    add ({ 0, opaqueEnd, width, height - opaqueEnd }, juce::Image::ARGB);
}
} // namespace tessik::theme
