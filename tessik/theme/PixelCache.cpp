#include "PixelCache.h"
#include "DeviceTransform.h"

#include <cmath>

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

bool rowIsOpaque (const juce::Image::BitmapData& pixels, int row, juce::Range<int> columns)
{
    for (int x = columns.getStart(); x < columns.getEnd(); ++x)
        if (! isOpaque (pixels, x, row))
            return false;
    return true;
}

// The largest block of opaque pixels through the middle: the run of opaque columns across the
// middle row, then the rows above and below in which all of those columns are opaque.
juce::Rectangle<int> opaqueCore (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int middle = image.getHeight() / 2;
    int left = image.getWidth() / 2, right = left;
    if (! isOpaque (pixels, left, middle))
        return {};
    while (left > 0 && isOpaque (pixels, left - 1, middle))
        --left;
    while (right < image.getWidth() && isOpaque (pixels, right, middle))
        ++right;
    const juce::Range<int> columns (left, right);
    int top = middle, bottom = middle + 1;
    while (top > 0 && rowIsOpaque (pixels, top - 1, columns))
        --top;
    while (bottom < image.getHeight() && rowIsOpaque (pixels, bottom, columns))
        ++bottom;
    return { left, top, right - left, bottom - top };
}

// A block of an ARGB image whose pixels are all opaque, seen as RGB pixels four bytes apart: drawn,
// they are copied instead of blended, without a copy of their own.
class OpaqueRowsView : public juce::ImagePixelData
{
public:
    OpaqueRowsView (juce::Image argbSource, juce::Rectangle<int> opaqueArea)
        : juce::ImagePixelData (juce::Image::RGB, opaqueArea.getWidth(), opaqueArea.getHeight()), source (std::move (argbSource)),
          origin (opaqueArea.getPosition())
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        const juce::Image::BitmapData rows (source, origin.x + x, origin.y + y, width - x, height - y, mode);
        bitmap.data = rows.data;
        bitmap.size = rows.size;
        bitmap.lineStride = rows.lineStride;
        bitmap.pixelStride = rows.pixelStride;
        bitmap.pixelFormat = juce::Image::RGB;
    }

    Ptr clone() override
    {
        return *new OpaqueRowsView (source.createCopy(), { origin.x, origin.y, width, height });
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    juce::Image source;
    const juce::Point<int> origin;
};
} // namespace

void PixelCache::paint (juce::Graphics& g, const juce::Rectangle<float>& reach, Key wanted,
                        const std::function<void (juce::Graphics&)>& painter, float opacity)
{
    if (reach.isEmpty() || g.isClipEmpty())
        return;

    const auto transform = deviceTransform (g);
    const bool axisAligned = transform.has_value() && transform->mat01 == 0.0f && transform->mat10 == 0.0f
                             && transform->mat00 > 0.0f && transform->mat11 > 0.0f;
    const auto device = axisAligned ? reach.transformedBy (*transform).getSmallestIntegerContainer() : juce::Rectangle<int>();
    if (! axisAligned || device.isEmpty() || (double) device.getWidth() * (double) device.getHeight() > maxPixels)
    {
        if (opacity < 1.0f)
            g.beginTransparencyLayer (opacity);
        painter (g);
        if (opacity < 1.0f)
            g.endTransparencyLayer();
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
    g.setColour (juce::Colours::black.withAlpha (opacity));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto toUser = transform->inverted();
    for (const auto& slice : slices)
        g.drawImageTransformed (slice.image, juce::AffineTransform::translation (static_cast<float> (device.getX() + slice.position.x),
                                                                                 static_cast<float> (device.getY() + slice.position.y))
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

    // The opaque core is copied, the edges around it blended.
    slices.clear();
    const auto core = opaqueCore (image);
    if (core.getWidth() < 2 || core.getHeight() < 2)
    {
        slices.push_back ({ image, {} });
        return;
    }
    const auto add = [this, &image] (juce::Rectangle<int> area)
    {
        if (! area.isEmpty())
            slices.push_back ({ image.getClippedImage (area), area.getPosition() });
    };
    add ({ 0, 0, width, core.getY() });
    add ({ 0, core.getY(), core.getX(), core.getHeight() });
    slices.push_back ({ juce::Image (new OpaqueRowsView (image, core)), core.getPosition() });
    add ({ core.getRight(), core.getY(), width - core.getRight(), core.getHeight() });
    add ({ 0, core.getBottom(), width, height - core.getBottom() });
}
} // namespace tessik::theme
