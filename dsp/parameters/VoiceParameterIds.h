/*
 * Turns one macro list of names into an enum of slots, compile-time checks against the parameter
 * table and an array of id strings. A name's position in the list is its enum value, and the
 * checks hold that value to the slot its table row gives. The id array is filled from the table's
 * own binding order rather than from the list. A new voice parameter needs its table row and its
 * place in the list together, or the build stops.
 */
#pragma once

#include "parameters/ParameterTable.h"

#include <array>

namespace quarlow::dsp
{
// The voice's single parameters, in the order it binds them: the names of the parameter
// table's rows in their voice slots (checked below, at compile time).
#define QUARLOW_VOICE_PARAMETERS(X)                                                                          \
    X (phaseMode) X (mode) X (detuneMode) X (stereoWidth) X (osc1Wave) X (osc2Wave) X (subWave) X (subMode)    \
    X (subOctave) X (subSemitone) X (subFine) X (syncOsc1) X (syncOsc2) X (oscRelation) X (driveMode)         \
    X (drivePosition) X (driveAutoMakeup) X (filterModel) X (noiseColour) X (subRouting) X (velToFilterEnv)   \
    X (velToDrive) X (velToAmpEnv) X (ampEnvCurve) X (osc2PhaseOffset) X (lfo1Retrig) X (glideTime)          \
    X (octave) X (osc1Level) X (osc2Level) X (subLevel) X (subDriveSend) X (drive) X (osc2Detune)             \
    X (osc2DetuneHz) X (osc1DcwDepth) X (osc2DcwDepth) X (oscDrift) X (subDcwDepth) X (filterCutoff)          \
    X (filterReso) X (filterEnvAmount) X (outputGain) X (lfo1Rate) X (lfo1Depth) X (lfo1Phase) X (noiseLevel) \
    X (noiseRouting) X (noiseHpf) X (osc1PulseWidth) X (osc2PulseWidth) X (osc1Semitone) X (osc1Fine)        \
    X (osc2Semitone) X (osc2Fine) X (driveGain) X (driveMix) X (filterEnabled) X (monoLowEnabled)            \
    X (monoLowFreq) X (reeseBeat) X (reeseSpread) X (reeseLock) X (pdMorphAmount) X (phaseMix)               \
    X (phaseStereo) X (phaseNotch) X (feedbackAmount) X (feedbackTone) X (feedbackPosition) X (mbdEnable)     \
    X (mbdMix) X (mbdLowAmount) X (mbdMidAmount) X (mbdHighAmount) X (mbdLowCross) X (mbdHighCross)          \
    X (mbdLowMode) X (mbdMidMode) X (mbdHighMode) X (modFxEnable) X (modFxMode) X (modFxRate)                \
    X (modFxDepth) X (modFxFeedback) X (modFxMix) X (postEqEnable) X (postEqTilt) X (postEqNotchHz)          \
    X (postEqNotchDepth) X (character)

enum class VoiceParam : int
{
#define QUARLOW_VOICE_PARAMETER_ENUM(name) name,
    // Each name becomes an enumerator with a trailing comma, so phaseMode is 0, mode is 1, and
    // count lands one past the last name.
    QUARLOW_VOICE_PARAMETERS (QUARLOW_VOICE_PARAMETER_ENUM)
#undef QUARLOW_VOICE_PARAMETER_ENUM
    count
};

constexpr int numVoiceParameters = static_cast<int> (VoiceParam::count);
// Catches a name left out at the end of the list, which the per-name checks below cannot see
// because the remaining names keep their slots.
static_assert (numVoiceParameters == params::numVoiceSlots);

// Each name binds the table's row of that name, in the slot the row gives.
#define QUARLOW_VOICE_PARAMETER_SLOT(name) \
    static_assert (static_cast<int> (VoiceParam::name) == params::name.voiceSlot, "the voice binds " #name " where the table says");
QUARLOW_VOICE_PARAMETERS (QUARLOW_VOICE_PARAMETER_SLOT)
#undef QUARLOW_VOICE_PARAMETER_SLOT

// The ids the voice binds, slot by slot.
inline constexpr auto voiceParameterIds = []
{
    std::array<const char*, numVoiceParameters> ids {};
    // Evaluated at compile time, so a binding order with too few entries is a build error rather
    // than a bad read.
    for (std::size_t slot = 0; slot < ids.size(); ++slot)
        ids[slot] = params::row (params::voiceBindingOrder[slot]).id;
    return ids;
}();
} // namespace quarlow::dsp
