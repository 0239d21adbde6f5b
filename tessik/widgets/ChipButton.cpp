/*
 * Paints a text chip on the shared control surface, with colours that follow the variant and the
 * button's state, and keeps selection apart from the button's own toggle state.
 */
#include "ChipButton.h"
#include "ButtonTextColour.h"
#include "tessik/type/TypeScale.h"
#include "tessik/theme/ControlSurface.h"

namespace tessik::widgets
{
ChipButton::ChipButton (juce::String buttonText, int v) : juce::Button (buttonText), variant (v)
{
    setButtonText (buttonText);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (buttonText);
    setTooltip (buttonText);
}

void ChipButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void ChipButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::SurfaceVariant;
    auto state = buttonSurfaceState (*this, highlighted, down,
                                     variant == 2 ? SurfaceVariant::destructiveCommand : SurfaceVariant::command);
    state.selected = selected;
    // A selected chip is painted as on even while its toggle state is off, so a group can mark it
    // without setToggleState. The text colour is chosen from this same state, which keeps text and
    // surface in step.
    state.on = getToggleState() || selected;
    tessik::theme::paintControlSurface (g, getLocalBounds().toFloat(), state);

    tessik::type::drawText (g, tessik::type::style::button, tessik::type::labelText (getButtonText()), getLocalBounds(), buttonTextColour (state, variant), juce::Justification::centred);
}
} // namespace tessik::widgets
