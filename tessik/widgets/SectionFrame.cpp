/*
 * Paints a rounded card and keeps its picture in a pixel cache. paint() gathers what the look
 * depends on into a key and hands the cache a callback to paintChrome(), which does the drawing.
 * The setters store a changed value and ask for a repaint; the changed key then makes the cached
 * picture outdated.
 */
#include "SectionFrame.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"

#include <cmath>

namespace tessik::widgets
{
SectionFrame::SectionFrame()
    : fillColour (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::surfaceRaised)),
      borderColour (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::borderSubtle))
{
    // Clicks on the card itself pass through to what lies behind it, while its child controls
    // still receive theirs.
    setInterceptsMouseClicks (false, true);
}

void SectionFrame::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto shading = tessik::theme::wellShadingFor (*this, bounds, fillColour, false, 1.0f);
    tessik::theme::PixelCache::Key key;
    // Whatever paintChrome() reads must be in this key, or a change to it would leave the old
    // pixels showing. The padding is absent because it does not affect the picture.
    key.add (bounds).add (fillColour).add (borderColour).add (cornerRadius).add (borderWidth);
    tessik::theme::addToKey (key, shading);
    chrome.paint (g, bounds, std::move (key), [&] (juce::Graphics& target) { paintChrome (target, bounds, shading); });
}

void SectionFrame::paintChrome (juce::Graphics& g, const juce::Rectangle<float>& bounds, const tessik::theme::WellShading& shading) const
{
    if (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        g.setColour (fillColour);
        g.fillRoundedRectangle (bounds, cornerRadius);
    }
    if (borderWidth > 0.0f && ! borderColour.isTransparent())
    {
        g.setColour (borderColour);
        // The half-pixel inset puts the outer edge of a 1 px stroke exactly on the bounds.
        g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 1.0f), cornerRadius, borderWidth);
    }
    tessik::theme::paintWellShading (g, shading, bounds, cornerRadius, fillColour, false);
}

juce::Rectangle<int> SectionFrame::getContentBounds() const
{
    // A 200 by 100 frame with padding 12 gives 176 by 76 at (12, 12). Frames smaller than twice
    // the padding give a size of zero, not a negative one.
    return { padding, padding, juce::jmax (0, getWidth() - 2 * padding), juce::jmax (0, getHeight() - 2 * padding) };
}

void SectionFrame::setFillColour (juce::Colour colour)
{
    if (colour == fillColour)
        return;
    fillColour = colour;
    repaint();
}

void SectionFrame::setBorderColour (juce::Colour colour)
{
    if (colour == borderColour)
        return;
    borderColour = colour;
    repaint();
}

void SectionFrame::setFillRole (tessik::theme::ColourRole role)
{
    setFillColour (tessik::theme::activeTheme().colour (role));
}

void SectionFrame::setBorderRole (tessik::theme::ColourRole role)
{
    setBorderColour (tessik::theme::activeTheme().colour (role));
}

void SectionFrame::setCornerRadius (float radius)
{
    // Clamped before the comparison, so a negative radius on an already square card counts as no
    // change.
    radius = juce::jmax (0.0f, radius);
    if (std::abs (radius - cornerRadius) < 0.001f)
        return;
    cornerRadius = radius;
    repaint();
}

void SectionFrame::setBorderWidth (float width)
{
    width = juce::jmax (0.0f, width);
    if (std::abs (width - borderWidth) < 0.001f)
        return;
    borderWidth = width;
    repaint();
}

void SectionFrame::setPadding (int newPadding)
{
    newPadding = juce::jmax (0, newPadding);
    if (newPadding == padding)
        return;
    padding = newPadding;
    // The content bounds change although the component's size does not, so the layout hook is
    // called by hand for subclasses that place children in it.
    resized();
    repaint();
}
} // namespace tessik::widgets
