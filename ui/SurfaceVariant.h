#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace quarlow::ui
{
// The control style that the control-surface painter uses.
enum class SurfaceVariant : std::int32_t
{
    command = 0,
    destructiveCommand = 1,
    iconCommand = 2,
    choice = 3,
    menuChoice = 4,
    stepper = 5,
    toggle = 6,
    textInput = 7,
    valueInput = 8,
    scrubValue = 9,
    readout = 10,
    value = 11,
    icon = 12,
    waveCell = 13,
    statusChip = 14,
    row = 15,
    macro = 16,
    plot = 17
};

// The component property by which panels ask for a particular control style.
inline constexpr const char* surfaceVariantProperty = "quarlow.surfaceVariant";

// The variant named by the component's "quarlow.surfaceVariant" property (names are matched
// exactly, case included); the fallback for no name or an unknown one.
SurfaceVariant surfaceVariantOf (const juce::Component& component, SurfaceVariant fallback);

// The variant of one property text, or the fallback.
SurfaceVariant surfaceVariantFromName (const juce::String& name, SurfaceVariant fallback);
} // namespace quarlow::ui
