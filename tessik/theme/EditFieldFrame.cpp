/*
 * Paints the frame of a field being edited in three layers of one base colour: glow, then outline,
 * then bar, each over the one before.
 */
#include "EditFieldFrame.h"
#include "Theme.h"

namespace tessik::theme
{
void paintEditFieldFrame (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, bool active, bool invalid,
                          float cornerRadius)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    // An invalid field ignores the given colour. Of that colour's alpha only zero matters, since
    // each layer's withAlpha replaces it.
    const auto base = invalid ? theme.colour (ColourRole::semanticError)
                              : (colour.getAlpha() == 0 ? theme.colour (ColourRole::accentModRing) : colour);

    // Sizes never go below zero, so a tiny or empty field draws nothing odd.
    const juce::Rectangle<float> glow (r.getX() - 2.0f, r.getY() - 2.0f, juce::jmax (0.0f, r.getWidth() + 4.0f),
                                       juce::jmax (0.0f, r.getHeight() + 4.0f));
    g.setColour (base.withAlpha (active ? 0.18f : 0.1f));
    g.fillRoundedRectangle (glow, cornerRadius + 2.0f);

    const float thickness = active ? 2.0f : 1.5f;
    // A stroke is centred on its path, so moving the path in by half the thickness keeps the line
    // inside the field: at 2 pixels, a field 100 wide gets a path 98 wide starting 1 pixel in.
    const float half = thickness * 0.5f;
    const juce::Rectangle<float> line (r.getX() + half, r.getY() + half, juce::jmax (0.0f, r.getWidth() - thickness),
                                       juce::jmax (0.0f, r.getHeight() - thickness));
    g.setColour (base.withAlpha (active ? 0.95f : 0.58f));
    g.drawRoundedRectangle (line, cornerRadius, thickness);

    const juce::Rectangle<float> bar (r.getX() + 6.0f, r.getY() + 6.0f, juce::jmax (0.0f, r.getWidth() - 12.0f), 2.0f);
    // A field 12 pixels wide or less leaves no width for the bar.
    if (! bar.isEmpty())
    {
        g.setColour (base.withAlpha (active ? 0.95f : 0.7f));
        g.fillRoundedRectangle (bar, 1.0f);
    }
}
} // namespace tessik::theme
