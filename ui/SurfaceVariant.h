#pragma once

#include "tessik/theme/SurfaceVariant.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// The control style that the control-surface painter uses (the widget library's vocabulary).
using SurfaceVariant = tessik::theme::SurfaceVariant;

// The component property by which panels ask for a particular control style.
inline constexpr const char* surfaceVariantProperty = "quarlow.surfaceVariant";

// The variant named by the component's "quarlow.surfaceVariant" property (names are matched
// exactly, case included); the fallback for no name or an unknown one.
SurfaceVariant surfaceVariantOf (const juce::Component& component, SurfaceVariant fallback);

// The variant of one property text, or the fallback.
SurfaceVariant surfaceVariantFromName (const juce::String& name, SurfaceVariant fallback);
} // namespace quarlow::ui
