#pragma once

#include "parameters/ParameterTable.h"

#include <juce_core/juce_core.h>
#include <array>

namespace quarlow
{
// A macro's display name and its stored destination and amount, which travel with the sound.
struct MacroInfo
{
    juce::String name;
    juce::String destinationParamId;
    float amount = 0.0f;
};

// One target of a macro as the macro cards show it.
struct MacroTarget
{
    int slot = 0;
    int destinationIndex = 0;
    juce::String destinationName;
    float depth = 0.0f;
    bool assigned = false;
};

using MacroTargets = std::array<MacroTarget, 8>;

inline constexpr int numMacros = params::numMacros;

// The macros a new sound starts with, and what a stored macro lacking an attribute takes.
std::array<MacroInfo, numMacros> defaultMacros();
} // namespace quarlow
