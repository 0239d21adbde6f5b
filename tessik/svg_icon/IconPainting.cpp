/*
 * Draws icons in a chosen colour by recolouring a fresh copy on each paint and fitting it,
 * centred, into an area. paintIcon and centeredPainter differ only in how they shrink the area;
 * both end in drawRecoloured, which draws nothing for a null drawable or an empty area.
 */
#include "IconPainting.h"

namespace tessik::svg_icon
{
namespace
{
void drawRecoloured (juce::Graphics& g, const juce::Drawable* drawable, const juce::Rectangle<float>& area, juce::Colour colour)
{
    if (drawable == nullptr || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    if (auto copy = recolouredCopy (drawable, colour))
        copy->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

juce::Rectangle<float> reducedClamped (const juce::Rectangle<float>& area, float dx, float dy)
{
    // The size stops at zero: 10 wide reduced by 8 a side gives 0, not -6, and drawRecoloured then
    // skips it.
    return { area.getX() + dx, area.getY() + dy, juce::jmax (0.0f, area.getWidth() - 2.0f * dx),
             juce::jmax (0.0f, area.getHeight() - 2.0f * dy) };
}
} // namespace

std::unique_ptr<juce::Drawable> recolouredCopy (const juce::Drawable* drawable, juce::Colour colour)
{
    if (drawable == nullptr)
        return nullptr;
    // replaceColour changes the drawable itself, so it must work on a copy; otherwise the shared
    // icon would lose its white and could not be recoloured again.
    auto copy = drawable->createCopy();
    if (copy != nullptr)
        copy->replaceColour (juce::Colours::white, colour);
    return copy;
}

void paintIcon (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area, juce::Colour colour, float inset)
{
    const float d = juce::jmax (inset, 0.0f);
    drawRecoloured (g, drawable, reducedClamped (area, d, d), colour);
}

IconPainter centeredPainter (const juce::Drawable* drawable, int iconSize)
{
    return [drawable, iconSize] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour)
    {
        // Each axis is padded by its own slack, so a wide or tall area still shows the icon.
        const auto size = static_cast<float> (iconSize);
        // A 24 pixel icon in a 40 by 16 area gets padX 8 and padY 0, leaving 24 by 16, in which
        // the icon is drawn smaller.
        const float padX = juce::jmax (0.0f, (area.getWidth() - size) * 0.5f);
        const float padY = juce::jmax (0.0f, (area.getHeight() - size) * 0.5f);
        drawRecoloured (g, drawable, reducedClamped (area, padX, padY), colour);
    };
}
} // namespace tessik::svg_icon
