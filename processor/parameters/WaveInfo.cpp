/*
 * Builds the wave parameter's choice texts from the shared table.
 */
#include "WaveInfo.h"

namespace quarlow
{
juce::StringArray makeWaveChoiceList()
{
    juce::StringArray list;
    for (const auto& wave : waveInfoTable)
        list.add (wave.id);
    return list;
}
} // namespace quarlow
