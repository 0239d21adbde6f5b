/*
 * Chooses a button's text colour from its surface state, and builds such a state from JUCE's
 * button flags.
 */
#include "ButtonTextColour.h"
#include "tessik/theme/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
juce::Colour buttonTextColour (const tessik::theme::SurfaceState& state, int variant)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    // Tested first, so a disabled destructive button looks disabled and not like an error.
    if (! state.enabled)
        return theme.colour (ColourRole::textDisabled);
    if (variant == 2 && ! state.pressed && ! state.selected)
        return theme.colour (ColourRole::semanticError);
    return theme.colour (ColourRole::textPrimary);
}

tessik::theme::SurfaceState buttonSurfaceState (juce::Button& button, bool highlighted, bool down, tessik::theme::SurfaceVariant variant)
{
    // The selected flag is not filled in here; a caller that shows selection sets it on the
    // returned state.
    tessik::theme::SurfaceState state;
    state.hovered = highlighted;
    state.pressed = down;
    state.focused = button.hasKeyboardFocus (false);
    state.enabled = button.isEnabled();
    state.variant = variant;
    state.component = &button;
    return state;
}
} // namespace tessik::widgets
