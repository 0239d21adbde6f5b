/*
 * Paints a push button on the theme's control surface, with its label alone or with an icon before
 * it. The setters store their values and ask for a repaint; paintButton works out the surface
 * state, the colours and the layout afresh each time, so no layout is kept between paints.
 */
#include "CommandButton.h"
#include "ButtonTextColour.h"
#include "tessik/type/TypeScale.h"
#include "tessik/theme/ControlSurface.h"

#include <cmath>

namespace tessik::widgets
{
CommandButton::CommandButton (juce::String buttonText, int v) : juce::Button (buttonText), variant (v)
{
    setButtonText (buttonText);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (buttonText);
    setTooltip (buttonText);
}

// An empty painter gives the text-only layout, whatever the size.
void CommandButton::setIcon (svg_icon::IconPainter painter, int iconSizePixels)
{
    iconPainter = std::move (painter);
    iconSize = iconSizePixels;
    repaint();
}

void CommandButton::setVariant (int newVariant)
{
    variant = newVariant;
    repaint();
}

void CommandButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::SurfaceVariant;
    auto state = buttonSurfaceState (*this, highlighted, down,
                                     variant == 2 ? SurfaceVariant::destructiveCommand : SurfaceVariant::command);
    state.on = getToggleState();
    tessik::theme::paintControlSurface (g, getLocalBounds().toFloat(), state);

    const auto bounds = getLocalBounds();
    const juce::Rectangle<int> content (bounds.getX() + 8, bounds.getY(), juce::jmax (0, bounds.getWidth() - 16), bounds.getHeight());
    const auto textFont = tessik::type::font (tessik::type::style::button);
    const auto colour = buttonTextColour (state, variant);
    const auto label = tessik::type::labelText (getButtonText());
    g.setFont (textFont);
    g.setColour (colour);

    if (! iconPainter)
    {
        g.drawFittedText (label, content, juce::Justification::centred, 1);
        return;
    }

    // Icon and text are centred together as one block.
    const int textWidth = (int) std::ceil (textFont.getStringWidthFloat (label));
    const int icon = juce::jmax (0, iconSize);
    // There is a gap only when both parts are there. A 50 px label with a 16 px icon makes a 70 px
    // block, which starts 9 px into 88 px of content.
    int gap = (icon > 0 && textWidth > 0) ? 4 : 0;
    const int blockWidth = juce::jmin (textWidth + icon + gap, content.getWidth());
    const int startX = content.getX() + (content.getWidth() - blockWidth) / 2;
    // When the block is cut to the content width, the icon claims its room first, then the gap,
    // and the text gets what is left, down to nothing.
    const int drawnIcon = juce::jmin (icon, blockWidth);
    gap = juce::jmin (gap, blockWidth - drawnIcon);

    // The icon keeps its full size and is centred on its share: with 10 px of room, a 16 px icon
    // starts 3 px further left.
    const juce::Rectangle<float> iconArea ((float) startX + (float) (drawnIcon - icon) * 0.5f,
                                           (float) content.getY() + (float) (content.getHeight() - icon) * 0.5f, (float) icon, (float) icon);
    iconPainter (g, iconArea, colour);

    // Set again because the painter drew with the same graphics context and may have changed both.
    g.setFont (textFont);
    g.setColour (colour);
    const int textX = startX + drawnIcon + gap;
    g.drawFittedText (label, juce::Rectangle<int> (textX, content.getY(), juce::jmax (0, blockWidth - drawnIcon - gap), content.getHeight()),
                      juce::Justification::centredLeft, 1);
}
} // namespace tessik::widgets
