#include "BrowserPainting.h"

#include <cmath>

namespace quarlow::ui::views
{
void paintFavouriteStar (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool filled)
{
    const float outer = juce::jmin (area.getWidth(), area.getHeight()) * 0.24f;
    const float inner = outer * 0.42f;
    const auto centre = area.getCentre();
    juce::Path star;
    for (int k = 0; k < 10; ++k)
    {
        const float angle = (0.2f * static_cast<float> (k) - 0.5f) * juce::MathConstants<float>::pi;
        const float radius = (k % 2 == 0) ? outer : inner;
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
        if (k == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }
    star.closeSubPath();
    g.setColour (colour);
    if (filled)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.4f));
}

void paintBrowserIcon (juce::Graphics& g, int icon, juce::Rectangle<float> area, juce::Colour colour, float inset)
{
    const auto box = area.reduced (inset);
    const float s = juce::jmin (box.getWidth(), box.getHeight());
    if (s <= 0.0f)
        return;
    const auto r = juce::Rectangle<float> (s, s).withCentre (box.getCentre());
    const float stroke = juce::jmax (1.0f, s / 12.0f);
    g.setColour (colour);
    juce::Path path;
    switch (icon)
    {
        case 0: // search: a lens and its handle
            path.addEllipse (r.getX() + s * 0.08f, r.getY() + s * 0.08f, s * 0.56f, s * 0.56f);
            path.startNewSubPath (r.getX() + s * 0.56f, r.getY() + s * 0.56f);
            path.lineTo (r.getRight() - s * 0.08f, r.getBottom() - s * 0.08f);
            g.strokePath (path, juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        case 3: // close: a cross
            path.startNewSubPath (r.getX() + s * 0.2f, r.getY() + s * 0.2f);
            path.lineTo (r.getRight() - s * 0.2f, r.getBottom() - s * 0.2f);
            path.startNewSubPath (r.getRight() - s * 0.2f, r.getY() + s * 0.2f);
            path.lineTo (r.getX() + s * 0.2f, r.getBottom() - s * 0.2f);
            g.strokePath (path, juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        case 8: // play: a triangle
            path.addTriangle (r.getX() + s * 0.25f, r.getY() + s * 0.15f, r.getX() + s * 0.25f, r.getBottom() - s * 0.15f,
                              r.getRight() - s * 0.15f, r.getCentreY());
            g.fillPath (path);
            break;
        case 9: // pause: two bars
            g.fillRect (juce::Rectangle<float> (r.getX() + s * 0.22f, r.getY() + s * 0.15f, s * 0.2f, s * 0.7f));
            g.fillRect (juce::Rectangle<float> (r.getRight() - s * 0.42f, r.getY() + s * 0.15f, s * 0.2f, s * 0.7f));
            break;
        case 15: // open folder: a tab and a body
        default:
            path.startNewSubPath (r.getX() + s * 0.08f, r.getBottom() - s * 0.18f);
            path.lineTo (r.getX() + s * 0.08f, r.getY() + s * 0.2f);
            path.lineTo (r.getX() + s * 0.4f, r.getY() + s * 0.2f);
            path.lineTo (r.getX() + s * 0.5f, r.getY() + s * 0.32f);
            path.lineTo (r.getRight() - s * 0.12f, r.getY() + s * 0.32f);
            path.lineTo (r.getRight() - s * 0.12f, r.getY() + s * 0.44f);
            path.startNewSubPath (r.getX() + s * 0.08f, r.getBottom() - s * 0.18f);
            path.lineTo (r.getX() + s * 0.24f, r.getY() + s * 0.44f);
            path.lineTo (r.getRight() - s * 0.02f, r.getY() + s * 0.44f);
            path.lineTo (r.getRight() - s * 0.18f, r.getBottom() - s * 0.18f);
            path.closeSubPath();
            g.strokePath (path, juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
    }
}

tessik::svg_icon::IconPainter browserIconPainter (int icon, float inset)
{
    return [icon, inset] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour) {
        paintBrowserIcon (g, icon, area, colour, inset);
    };
}

} // namespace quarlow::ui::views
