/*
 * Draws a button that stays on or off after a click. The toggle state held by juce::Button and the
 * variant number kept here decide its look: paintButton turns both into a surface state, paints
 * that surface, then puts the label on top in the colour textColour picks.
 */
#include "Tab.h"
#include "ButtonTextColour.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"
#include "tessik/theme/ControlSurface.h"

namespace tessik::widgets
{
Tab::Tab (juce::String buttonText) : juce::Button (buttonText)
{
    setButtonText (buttonText);
    setClickingTogglesState (true);
    setSize (96, 44);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (buttonText);
}

void Tab::setVariant (int newVariant)
{
    if (variant == newVariant)
        return;
    variant = newVariant;
    repaint();
}

juce::Colour Tab::textColour (bool enabled, bool hovered, bool pressed, bool toggledOn, int tabVariant)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    // The order of the tests is the precedence: disabled beats everything, then variant 1 turns
    // red under the mouse even when toggled on, and only after that does the toggle state count.
    if (! enabled)
        return theme.colour (ColourRole::textDisabled);
    if (tabVariant == 1 && (hovered || pressed))
        return theme.colour (ColourRole::semanticError);
    return theme.colour (toggledOn ? ColourRole::textPrimary : ColourRole::textMuted);
}

void Tab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::SurfaceVariant;
    auto state = buttonSurfaceState (*this, highlighted, down, variant == 1 ? SurfaceVariant::destructiveCommand : SurfaceVariant::toggle);
    state.selected = getToggleState();
    tessik::theme::paintControlSurface (g, getLocalBounds().toFloat(), state);

    tessik::type::drawText (g, tessik::type::style::button, tessik::type::labelText (getButtonText()), getLocalBounds(),
                            textColour (state.enabled, highlighted, down, getToggleState(), variant), juce::Justification::centred);
}
} // namespace tessik::widgets
