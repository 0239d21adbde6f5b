/*
 * Ties parameter ids to the numbers of the modulation destinations that act on them. The table is
 * constant data and the lookup walks it from the top, so neither holds state that a caller must
 * set up first.
 */
#include "ModDestinationTable.h"

namespace quarlow::dsp
{
// Row position is not the destination number: 55 to 58 sit right after 22. Numbers 0, 3 and 7 are
// absent, which leaves 56 of the 59 destinations; the array size here and in the header must
// follow any added row.
const std::array<ModDestinationParameter, 56> modDestinationParameterTable { {
    { "filterCutoff", 1 },     { "drive", 2 },           { "osc1DcwDepth", 4 },    { "osc2DcwDepth", 5 },
    { "subLevel", 6 },         { "osc1Level", 8 },       { "osc2Level", 9 },       { "osc2Detune", 10 },
    { "osc2DetuneHz", 11 },    { "osc2PhaseOffset", 12 }, { "subDcwDepth", 13 },   { "filterReso", 14 },
    { "filterEnvAmount", 15 }, { "oscDrift", 16 },       { "lfo1Rate", 17 },       { "lfo1Depth", 18 },
    { "outputGain", 19 },      { "noiseLevel", 20 },     { "osc1PulseWidth", 21 }, { "osc2PulseWidth", 22 },
    { "osc1Semitone", 55 },    { "osc1Fine", 56 },       { "osc2Semitone", 57 },   { "osc2Fine", 58 },
    { "pdMorphAmount", 23 },   { "reeseBeat", 24 },      { "reeseSpread", 25 },    { "phaseMix", 26 },
    { "phaseNotch", 27 },      { "feedbackAmount", 28 }, { "mbdLowAmount", 29 },   { "mbdMidAmount", 30 },
    { "mbdHighAmount", 31 },   { "modFxRate", 32 },      { "modFxDepth", 33 },     { "postEqNotchHz", 34 },
    { "osc1DcwAttack", 35 },   { "osc1DcwDecay", 36 },   { "osc1DcwSustain", 37 }, { "osc1DcwRelease", 38 },
    { "osc2DcwAttack", 39 },   { "osc2DcwDecay", 40 },   { "osc2DcwSustain", 41 }, { "osc2DcwRelease", 42 },
    { "ampAttack", 43 },       { "ampDecay", 44 },       { "ampSustain", 45 },     { "ampRelease", 46 },
    { "filterAttack", 47 },    { "filterDecay", 48 },    { "filterSustain", 49 },  { "filterRelease", 50 },
    { "macro1Value", 51 },     { "macro2Value", 52 },    { "macro3Value", 53 },    { "macro4Value", 54 },
} };

int destinationIndexForParameterId (juce::StringRef parameterId) noexcept
{
    for (const auto& row : modDestinationParameterTable)
        if (parameterId == juce::StringRef (row.parameterId))
            return row.destination;
    // No row uses 0, so it can only mean not found.
    return 0;
}
} // namespace quarlow::dsp
