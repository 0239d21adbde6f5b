#pragma once

#include <juce_core/juce_core.h>
#include <array>

namespace quarlow::dsp
{
struct ModDestinationParameter
{
    const char* parameterId;
    int destination;
};

// The parameter behind each modulation destination that has one ("off", "amp" and "pitch"
// have none), for the macro layer and the editor's matrix-wired controls.
extern const std::array<ModDestinationParameter, 56> modDestinationParameterTable;

// The destination that modulates a parameter, or 0 when none does. Exact, case-sensitive;
// safe from any thread.
int destinationIndexForParameterId (juce::StringRef parameterId) noexcept;
} // namespace quarlow::dsp
