#include "SoundDiodeLevel.h"
#include "StateIdentifiers.h"
#include "StateMigration.h"
#include "parameters/ParameterTable.h"

#include <cmath>
#include <limits>

namespace quarlow::presets
{
namespace
{
const juce::String originalLevel { "original" };

// A choice as the load will hold it: its default when absent or not a number, else the value read
// as a float and snapped as a choice parameter snaps it, to the nearest choice within the list
// with a tie going to the even one (a stored 0.5 plays the first choice).
int storedChoice (const juce::ValueTree& tree, const params::Parameter& row)
{
    const auto param = findStateParam (tree, row.id);
    const auto* value = param.isValid() ? param.getPropertyPointer (state_ids::value) : nullptr;
    const float stored = value != nullptr ? static_cast<float> (*value) : std::numeric_limits<float>::quiet_NaN();
    if (! std::isfinite (stored))
        return static_cast<int> (row.defaultValue);
    return juce::roundToInt (juce::jlimit (static_cast<float> (row.start), static_cast<float> (row.end), stored));
}
} // namespace

bool storesDiodeDrive (const juce::ValueTree& tree)
{
    // A main drive in diode plays it, and so does every band that follows it.
    if (storedChoice (tree, params::driveMode) == static_cast<int> (dsp::DriveMode::diode))
        return true;
    constexpr int diodeBand = 2; // after "follow" and "soft"
    for (const auto* band : { &params::mbdLowMode, &params::mbdMidMode, &params::mbdHighMode })
        if (storedChoice (tree, *band) == diodeBand)
            return true;
    return false;
}

void keepOriginalDiodeLevel (juce::ValueTree& tree) { tree.setProperty (diodeLevelId, originalLevel, nullptr); }

dsp::DiodeLevel diodeLevelOf (const juce::ValueTree& tree)
{
    return tree.getProperty (diodeLevelId).toString() == originalLevel ? dsp::DiodeLevel::original : dsp::DiodeLevel::matched;
}
} // namespace quarlow::presets
