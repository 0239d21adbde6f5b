/*
 * Keeps the voice's continuous settings gliding, so that a changed parameter or controller does
 * not step in the sound. The ramps sit in two banks, linear and ratio, each indexed by its own
 * enum. The sample rate sets the ramp lengths first, then parameters and controller values become
 * targets, limited to their ranges where needed. The render code steps and reads the ramps, and
 * asks whether they still move to decide how long a chunk may be and which units can rest.
 */
#include "VoiceSmoothers.h"
#include "dsp/parameters/ParameterLimits.h"

#include <algorithm>

namespace quarlow::dsp
{
// Ramp lengths are given in seconds, so this has to run again when the sample rate changes. At 48
// kHz, 0.005 s is 240 samples.
void VoiceSmoothers::prepare (double sampleRate) noexcept
{
    for (auto& s : linear)
        s.reset (sampleRate, 0.005);
    for (auto& s : ratio)
        s.reset (sampleRate, 0.005);
    // Has to follow the loop, which would otherwise put this ramp back to 5 ms. At 48 kHz it takes
    // 960 samples; renderChunk hands its value to the character stages only at latch points.
    linear[character].reset (sampleRate, 0.02);
}

// Sets targets only: what is heard moves as the render code steps the ramps.
void VoiceSmoothers::updateTargets (const VoiceParameters& p, float wheel, float pressureValue, float bendSemitones) noexcept
{
    using P = VoiceParam;
    const auto clamp01 = [] (float v) noexcept { return std::clamp (v, 0.0f, 1.0f); };
    // Reaches the linear bank only; a Ratio index names a slot in the other array.
    const auto set = [this] (Linear index, float value) noexcept { linear[(std::size_t) index].setTargetValue (value); };

    // Clone: osc 2 follows osc 1's level, DCW depth, pulse width and pitch.
    const bool clone = p.get (P::oscRelation) >= 1.5f;
    // Only the parameter read is swapped, the ramp stays the same, so switching clone on or off
    // glides like any other change. Detune is not swapped, so a clone can still beat against osc
    // 1. renderChunk tests the same 1.5 threshold.
    const P osc2LevelId = clone ? P::osc1Level : P::osc2Level;
    const P osc2DcwId = clone ? P::osc1DcwDepth : P::osc2DcwDepth;
    const P osc2WidthId = clone ? P::osc1PulseWidth : P::osc2PulseWidth;
    const P osc2SemitoneId = clone ? P::osc1Semitone : P::osc2Semitone;
    const P osc2FineId = clone ? P::osc1Fine : P::osc2Fine;

    // Levels become gains before they are smoothed, so the ramp is straight in gain, not in
    // decibels: halfway from 1.0 to 0.1 it stands at 0.55, about -5.2 dB.
    set (osc1Level, decibelsToGainWithFloor (p.get (P::osc1Level), -90.0f));
    set (osc2Level, decibelsToGainWithFloor (p.get (osc2LevelId), -90.0f));
    set (subLevel, decibelsToGainWithFloor (p.get (P::subLevel), -110.0f));
    set (drive, p.get (P::drive));
    set (osc2Detune, p.get (P::osc2Detune));
    set (osc2DetuneHz, p.get (P::osc2DetuneHz));
    set (stereoWidth, clamp01 (p.get (P::stereoWidth)));
    set (osc1DcwDepth, clamp01 (p.get (P::osc1DcwDepth)));
    set (osc2DcwDepth, clamp01 (p.get (osc2DcwId)));
    set (oscDrift, clamp01 (p.get (P::oscDrift)));
    set (subDcwDepth, clamp01 (p.get (P::subDcwDepth)));
    ratio[filterCutoff].setTargetValue (std::clamp (p.get (P::filterCutoff, lowest (params::filterCutoff)), lowest (params::filterCutoff), highest (params::filterCutoff)));
    set (filterReso, clamp01 (p.get (P::filterReso)));
    set (filterEnvAmount, p.get (P::filterEnvAmount));
    // A non-finite controller value counts as 0, since a NaN taken into a ramp would carry on into
    // its later steps. The size of finite values is not limited here.
    set (modWheel, std::isfinite (wheel) ? wheel : 0.0f);
    set (pressure, std::isfinite (pressureValue) ? pressureValue : 0.0f);
    set (pitchBend, std::isfinite (bendSemitones) ? bendSemitones : 0.0f);
    set (lfo1Rate, std::clamp (p.get (P::lfo1Rate, lowest (params::lfo1Rate)), lowest (params::lfo1Rate), highest (params::lfo1Rate)));
    set (lfo1Depth, clamp01 (p.get (P::lfo1Depth)));
    set (lfo1Phase, std::clamp (p.get (P::lfo1Phase), lowest (params::lfo1Phase), highest (params::lfo1Phase)));
    set (noiseLevel, decibelsToGainWithFloor (p.get (P::noiseLevel), -90.0f));
    set (noiseRouting, clamp01 (p.get (P::noiseRouting)));
    set (noiseHpf, std::clamp (p.get (P::noiseHpf, lowest (params::noiseHpf)), lowest (params::noiseHpf), highest (params::noiseHpf)));
    set (osc1PulseWidth, std::clamp (p.get (P::osc1PulseWidth, lowest (params::osc1PulseWidth)), lowest (params::osc1PulseWidth), highest (params::osc1PulseWidth)));
    set (osc2PulseWidth, std::clamp (p.get (osc2WidthId, lowest (params::osc2PulseWidth)), lowest (params::osc2PulseWidth), highest (params::osc2PulseWidth)));
    // Fine tuning is in hundredths of a semitone: 7 semitones and 50 fine give 7.5, carried by one
    // ramp.
    set (osc1Semitones, p.get (P::osc1Semitone) + p.get (P::osc1Fine) / 100.0f);
    set (osc2Semitones, p.get (osc2SemitoneId) + p.get (osc2FineId) / 100.0f);
    set (driveGain, decibelsToGainWithFloor (p.get (P::driveGain), -90.0f));
    set (driveMix, clamp01 (p.get (P::driveMix)));
    // As a ramp from 0 to 1 the switch fades instead of clicking.
    set (filterEnabled, p.on (P::filterEnabled) ? 1.0f : 0.0f);
    set (subDriveSend, clamp01 (p.get (P::subDriveSend, standard (params::subDriveSend))));
    set (monoLowEnabled, p.on (P::monoLowEnabled, true) ? 1.0f : 0.0f);
    set (monoLowFreq, std::clamp (p.get (P::monoLowFreq, standard (params::monoLowFreq)), lowest (params::monoLowFreq), highest (params::monoLowFreq)));
    set (reeseBeat, std::clamp (p.get (P::reeseBeat), lowest (params::reeseBeat), highest (params::reeseBeat)));
    set (reeseSpread, clamp01 (p.get (P::reeseSpread)));
    set (pdMorphAmount, clamp01 (p.get (P::pdMorphAmount)));
    set (phaseMix, clamp01 (p.get (P::phaseMix, standard (params::phaseMix))));
    set (phaseStereo, clamp01 (p.get (P::phaseStereo)));
    set (phaseNotch, clamp01 (p.get (P::phaseNotch, standard (params::phaseNotch))));
    set (feedbackAmount, clamp01 (p.get (P::feedbackAmount)));
    set (feedbackTone, std::clamp (p.get (P::feedbackTone, standard (params::feedbackTone)), lowest (params::feedbackTone), highest (params::feedbackTone)));
    // These targets are set even with the multiband off; renderChunk idles its units only once
    // their ramps have come to rest.
    set (mbdMix, clamp01 (p.get (P::mbdMix, standard (params::mbdMix))));
    set (mbdLowAmount, std::clamp (p.get (P::mbdLowAmount), lowest (params::mbdLowAmount), highest (params::mbdLowAmount)));
    set (mbdMidAmount, std::clamp (p.get (P::mbdMidAmount), lowest (params::mbdMidAmount), highest (params::mbdMidAmount)));
    set (mbdHighAmount, std::clamp (p.get (P::mbdHighAmount), lowest (params::mbdHighAmount), highest (params::mbdHighAmount)));
    ratio[mbdLowCross].setTargetValue (std::clamp (p.get (P::mbdLowCross, standard (params::mbdLowCross)), lowest (params::mbdLowCross), highest (params::mbdLowCross)));
    ratio[mbdHighCross].setTargetValue (std::clamp (p.get (P::mbdHighCross, standard (params::mbdHighCross)), lowest (params::mbdHighCross), highest (params::mbdHighCross)));
    set (modFxRate, std::clamp (p.get (P::modFxRate, standard (params::modFxRate)), lowest (params::modFxRate), highest (params::modFxRate)));
    set (modFxDepth, clamp01 (p.get (P::modFxDepth, standard (params::modFxDepth))));
    // pushModFxAndPostEq clamps again, feedback to 0.95 and tilt to 12 either way, so a wider
    // parameter range has to be changed there too.
    set (modFxFeedback, std::clamp (p.get (P::modFxFeedback), lowest (params::modFxFeedback), highest (params::modFxFeedback)));
    set (modFxMix, clamp01 (p.get (P::modFxMix, standard (params::modFxMix))));
    set (postEqTilt, std::clamp (p.get (P::postEqTilt), lowest (params::postEqTilt), highest (params::postEqTilt)));
    ratio[postEqNotchHz].setTargetValue (std::clamp (p.get (P::postEqNotchHz, standard (params::postEqNotchHz)), lowest (params::postEqNotchHz), highest (params::postEqNotchHz)));
    set (postEqNotchDepth, clamp01 (p.get (P::postEqNotchDepth)));

    // The index picks the stage: 0 attack, 1 decay, 2 sustain, 3 release. While one of these ramps
    // moves, renderChunk ends its chunks at latch points.
    set (filterAttack, std::clamp (p.filterEnvelopeValue (0, standard (params::filterAttack)), lowest (params::filterAttack), highest (params::filterAttack)));
    set (filterDecay, std::clamp (p.filterEnvelopeValue (1, standard (params::filterDecay)), lowest (params::filterDecay), highest (params::filterDecay)));
    set (filterSustain, clamp01 (p.filterEnvelopeValue (2, standard (params::filterSustain))));
    set (filterRelease, std::clamp (p.filterEnvelopeValue (3, standard (params::filterRelease)), lowest (params::filterRelease), highest (params::filterRelease)));

    set (character, clamp01 (p.get (P::character)));
}

// Ends all ramps at once: one at 0.2 heading for 0.8 reads 0.8 next. It uses the stored targets
// and reads no parameters, so updateTargets has to come first.
void VoiceSmoothers::jumpToTargets() noexcept
{
    for (auto& s : linear)
        s.setCurrentAndTargetValue (s.getTargetValue());
    for (auto& s : ratio)
        s.setCurrentAndTargetValue (s.getTargetValue());
}
} // namespace quarlow::dsp
