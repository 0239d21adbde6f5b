/*
 * Finds a parameter's modulation destination by linear search of the table, giving 0 without a
 * match.
 */
#include "ModDestinationTable.h"

namespace quarlow::dsp
{
int destinationIndexForParameterId (juce::StringRef parameterId) noexcept
{
    for (const auto& row : modDestinationParameterTable)
        if (parameterId == juce::StringRef (row.parameterId))
            return row.destination;
    return 0;
}
} // namespace quarlow::dsp
