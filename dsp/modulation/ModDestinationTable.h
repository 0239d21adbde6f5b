#pragma once

#include "parameters/ParameterTable.h"

#include <juce_core/juce_core.h>
#include <array>

namespace quarlow::dsp
{
struct ModDestinationParameter
{
    const char* parameterId;
    int destination;
};

namespace detail
{
constexpr int countModulatedParameters() noexcept
{
    int count = 0;
    for (const auto& row : params::table)
        count += row.isModulated() ? 1 : 0;
    return count;
}
} // namespace detail

// The parameter behind each modulation destination that has one ("off", "amp" and "pitch"
// have none), for the macro layer and the editor's matrix-wired controls: the parameter
// table's rows that name a destination, in host order.
inline constexpr auto modDestinationParameterTable = []
{
    std::array<ModDestinationParameter, detail::countModulatedParameters()> rows {};
    std::size_t i = 0;
    for (const auto& row : params::table)
        if (row.isModulated())
            rows[i++] = { row.id, row.destination };
    return rows;
}();

// The destination that modulates a parameter, or 0 when none does. Exact, case-sensitive;
// safe from any thread.
int destinationIndexForParameterId (juce::StringRef parameterId) noexcept;
} // namespace quarlow::dsp
