#include "MacroTypes.h"

namespace quarlow
{
std::array<MacroInfo, numMacros> defaultMacros()
{
    return { {
        { "GROW", "drive", 0.35f },
        { "MOTION", "oscDrift", 0.4f },
        { "WEIGHT", "filterCutoff", -0.4f },
        { "AIR", "noiseLevel", 0.55f },
    } };
}
} // namespace quarlow
