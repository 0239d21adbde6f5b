/*
 * Converts between window sizes and scales of the fixed design. Sizes are built from clamped
 * scales, and sizeForScale is the one place where a scale becomes whole pixels. The fitting
 * functions check their result against it, because a scale that fits as a fraction can still round
 * up to a pixel too many.
 */
#include "DisplayScale.h"

#include <array>
#include <cmath>

namespace quarlow::ui::display
{
namespace
{
constexpr std::array<float, 4> scaleSteps { 0.75f, 1.0f, 1.25f, 1.5f };

int roundHalfToEven (float value) noexcept
{
    return static_cast<int> (std::nearbyint (value));
}
} // namespace

float clampScale (float scale) noexcept
{
    // NaN needs its own case, as jlimit's comparisons are false for it and would hand it back.
    if (! std::isfinite (scale))
        return std::isnan (scale) ? 1.0f : (scale > 0 ? maxScale : minScale);
    return juce::jlimit (minScale, maxScale, scale);
}

juce::Point<int> sizeForScale (float scale) noexcept
{
    const float s = clampScale (scale);
    return { roundHalfToEven (static_cast<float> (baseWidth) * s), roundHalfToEven (static_cast<float> (baseHeight) * s) };
}

float scaleForSize (int width, int height) noexcept
{
    const float s = (static_cast<float> (width) / static_cast<float> (baseWidth)
                     + static_cast<float> (height) / static_cast<float> (baseHeight))
                    * 0.5f;
    return clampScale (s);
}

float scaleFittingWithin (int width, int height) noexcept
{
    const float s = juce::jmin (static_cast<float> (width) / static_cast<float> (baseWidth),
                                static_cast<float> (height) / static_cast<float> (baseHeight));
    // Rounding may make one side a pixel larger than offered; step down until both fit.
    float fitted = clampScale (s);
    const auto size = sizeForScale (fitted);
    // One step takes a pixel off the width and about 0.66 off the height, more than the half pixel
    // that rounding can add.
    if ((size.x > width || size.y > height) && fitted > minScale)
        fitted = clampScale (fitted - 1.0f / static_cast<float> (baseWidth));
    return fitted;
}

juce::Point<int> sizeFittingWithin (int width, int height) noexcept
{
    return sizeForScale (scaleFittingWithin (width, height));
}

float scaleShowingAllOf (int width, int height) noexcept
{
    const float scale = scaleForSize (width, height);
    const auto size = sizeForScale (scale);
    // A 1600 x 904 window has a mean scale of about 1.085, which needs 981 px of height, so the
    // fitting scale of 1.0 is taken.
    return size.x > width || size.y > height ? scaleFittingWithin (width, height) : scale;
}

juce::Point<int> originInWindow (int width, int height, float scale) noexcept
{
    const auto size = sizeForScale (scale);
    return { juce::jmax (0, (width - size.x) / 2), juce::jmax (0, (height - size.y) / 2) };
}

float nextScaleStepUp (float scale) noexcept
{
    // The margin of 0.001 counts 0.9995 as already at 1.0, so the next step is 1.25.
    for (float step : scaleSteps)
        if (step > scale + 0.001f)
            return step;
    return maxScale;
}

float nextScaleStepDown (float scale) noexcept
{
    for (auto it = scaleSteps.rbegin(); it != scaleSteps.rend(); ++it)
        if (*it < scale - 0.001f)
            return *it;
    return minScale;
}
} // namespace quarlow::ui::display
