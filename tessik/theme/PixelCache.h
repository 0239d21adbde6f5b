#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace tessik::theme
{
// Keeps what a painter draws as an image in the target's own pixels and draws it from there while
// the painter's inputs (the key) and the drawing's place on the pixel grid stay the same: a copy
// of pixels instead of gradients and anti-aliased shapes on every paint. The pixels match painting
// directly (edge pixels may differ by a rounding step). Where the context is not the software
// renderer, or turns or shears the drawing, the painter paints directly.
class PixelCache
{
public:
    // The values a painter's pixels depend on, in a fixed order.
    class Key
    {
    public:
        Key& add (double value)
        {
            values.push_back (value);
            return *this;
        }
        Key& add (juce::Colour colour) { return add (static_cast<double> (colour.getARGB())); }
        Key& add (juce::Point<float> point) { return add (point.x).add (point.y); }
        Key& add (const juce::Rectangle<float>& r) { return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight()); }

        bool operator== (const Key& other) const { return values == other.values; }
        bool operator!= (const Key& other) const { return values != other.values; }

    private:
        std::vector<double> values;
    };

    // Draws what painter draws into g within reach (in g's user space; nothing outside it is kept),
    // rendering it anew when key or the placement on the pixel grid differs from the last render.
    // opacity fades what is drawn, as the component's alpha would, without a layer of its own.
    void paint (juce::Graphics& g, const juce::Rectangle<float>& reach, Key key, const std::function<void (juce::Graphics&)>& painter,
                float opacity = 1.0f);

    // How many times the painter drew into the cache (for tests).
    int getRenderCount() const noexcept { return renders; }

private:
    // A part of the render and where it lies in it; the opaque middle is seen without alpha so
    // that it is copied, not blended.
    struct Slice
    {
        juce::Image image;
        juce::Point<int> position;
    };

    void render (const juce::AffineTransform& toImage, int width, int height, const std::function<void (juce::Graphics&)>& painter);

    Key key;
    std::vector<Slice> slices;
    int renders = 0;
};
} // namespace tessik::theme
