#pragma once

#include "tessik/theme/SurfaceState.h"

#include <juce_graphics/juce_graphics.h>

namespace tessik::widgets
{
// The text and icon colour of the library's buttons: text.disabled when disabled; semantic.error
// for the destructive variant 2 unless pressed or selected; else text.primary.
juce::Colour buttonTextColour (const tessik::theme::SurfaceState& state, int variant);

// Fills the state flags that every library button reports from the framework's button state.
tessik::theme::SurfaceState buttonSurfaceState (juce::Button& button, bool highlighted, bool down,
                                              tessik::theme::SurfaceVariant variant);
} // namespace tessik::widgets
