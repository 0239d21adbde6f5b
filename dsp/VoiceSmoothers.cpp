/*
 * Turns a voice's parameters and live wheel, pressure and bend inputs into bounded targets for two
 * banks of ramped values, linear and ratio. Ramp times are set first from the sample rate, then
 * each update moves only the targets, so the values glide instead of stepping. Where a glide is
 * unwanted, the jump is made after an update, because it snaps to whatever targets are stored at
 * that moment.
 */
#include "VoiceSmoothers.h"

#include <algorithm>

namespace quarlow::dsp
{
void VoiceSmoothers::prepare (double sampleRate) noexcept
{
    for (auto& s : linear)
        s.reset (sampleRate, 0.005);
    for (auto& s : ratio)
        s.reset (sampleRate, 0.005);
    // Must follow the loop above, which would otherwise put this entry back to 5 ms; it alone
    // ramps over 20 ms.
    linear[character].reset (sampleRate, 0.02);
}

void VoiceSmoothers::updateTargets (const VoiceParameters& p, float wheel, float pressureValue, float bendSemitones) noexcept
{
    using P = VoiceParam;
    const auto clamp01 = [] (float v) noexcept { return std::clamp (v, 0.0f, 1.0f); };
    // Reaches the linear bank only; ratio entries are indexed directly below.
    const auto set = [this] (Linear index, float value) noexcept { linear[(std::size_t) index].setTargetValue (value); };

    // Clone: osc 2 follows osc 1's level, DCW depth, pulse width and pitch.
    const bool clone = p.get (P::oscRelation) >= 1.5f;
    // The relation arrives as a float, so 1.5 splits the choices: 1 keeps osc 2's own settings, 2
    // swaps in osc 1's ids. Only the source ids change, and osc2Detune and osc2DetuneHz are still
    // read from osc 2, so a clone can be offset from osc 1.
    const P osc2LevelId = clone ? P::osc1Level : P::osc2Level;
    const P osc2DcwId = clone ? P::osc1DcwDepth : P::osc2DcwDepth;
    const P osc2WidthId = clone ? P::osc1PulseWidth : P::osc2PulseWidth;
    const P osc2SemitoneId = clone ? P::osc1Semitone : P::osc2Semitone;
    const P osc2FineId = clone ? P::osc1Fine : P::osc2Fine;

    set (osc1Level, decibelsToGainWithFloor (p.get (P::osc1Level), -90.0f));
    set (osc2Level, decibelsToGainWithFloor (p.get (osc2LevelId), -90.0f));
    // The sub's floor lies 20 dB below that of the other levels.
    set (subLevel, decibelsToGainWithFloor (p.get (P::subLevel), -110.0f));
    set (drive, p.get (P::drive));
    set (osc2Detune, p.get (P::osc2Detune));
    set (osc2DetuneHz, p.get (P::osc2DetuneHz));
    set (stereoWidth, clamp01 (p.get (P::stereoWidth)));
    set (osc1DcwDepth, clamp01 (p.get (P::osc1DcwDepth)));
    set (osc2DcwDepth, clamp01 (p.get (osc2DcwId)));
    set (oscDrift, clamp01 (p.get (P::oscDrift)));
    set (subDcwDepth, clamp01 (p.get (P::subDcwDepth)));
    // Each ratio target is clamped to a minimum above zero, since a ramp by ratios cannot start
    // from or reach zero.
    ratio[filterCutoff].setTargetValue (std::clamp (p.get (P::filterCutoff, 20.0f), 20.0f, 20000.0f));
    set (filterReso, clamp01 (p.get (P::filterReso)));
    set (filterEnvAmount, p.get (P::filterEnvAmount));
    // NaN or infinity from the live inputs becomes 0 here, so it cannot enter a ramp and persist
    // there. Finite values pass unclamped.
    set (modWheel, std::isfinite (wheel) ? wheel : 0.0f);
    set (pressure, std::isfinite (pressureValue) ? pressureValue : 0.0f);
    set (pitchBend, std::isfinite (bendSemitones) ? bendSemitones : 0.0f);
    set (lfo1Rate, std::clamp (p.get (P::lfo1Rate, 0.05f), 0.05f, 20.0f));
    set (lfo1Depth, clamp01 (p.get (P::lfo1Depth)));
    set (lfo1Phase, std::clamp (p.get (P::lfo1Phase), -180.0f, 180.0f));
    set (noiseLevel, decibelsToGainWithFloor (p.get (P::noiseLevel), -90.0f));
    set (noiseRouting, clamp01 (p.get (P::noiseRouting)));
    // Some frequencies, such as this one, ramp linearly in Hz rather than by ratio.
    set (noiseHpf, std::clamp (p.get (P::noiseHpf, 20.0f), 20.0f, 8000.0f));
    set (osc1PulseWidth, std::clamp (p.get (P::osc1PulseWidth, 0.05f), 0.05f, 0.95f));
    set (osc2PulseWidth, std::clamp (p.get (osc2WidthId, 0.05f), 0.05f, 0.95f));
    // Fine tuning is in hundredths of a semitone: 7 semitones with fine at -25 gives 6.75.
    set (osc1Semitones, p.get (P::osc1Semitone) + p.get (P::osc1Fine) / 100.0f);
    set (osc2Semitones, p.get (osc2SemitoneId) + p.get (osc2FineId) / 100.0f);
    set (driveGain, decibelsToGainWithFloor (p.get (P::driveGain), -90.0f));
    set (driveMix, clamp01 (p.get (P::driveMix)));
    // Switches are stored as 0 or 1 so that turning one on or off is ramped like a level.
    set (filterEnabled, p.on (P::filterEnabled) ? 1.0f : 0.0f);
    set (subDriveSend, clamp01 (p.get (P::subDriveSend, 1.0f)));
    set (monoLowEnabled, p.on (P::monoLowEnabled, true) ? 1.0f : 0.0f);
    set (monoLowFreq, std::clamp (p.get (P::monoLowFreq, 120.0f), 40.0f, 300.0f));
    set (reeseBeat, std::clamp (p.get (P::reeseBeat), 0.0f, 20.0f));
    set (reeseSpread, clamp01 (p.get (P::reeseSpread)));
    set (pdMorphAmount, clamp01 (p.get (P::pdMorphAmount)));
    set (phaseMix, clamp01 (p.get (P::phaseMix, 0.5f)));
    set (phaseStereo, clamp01 (p.get (P::phaseStereo)));
    set (phaseNotch, clamp01 (p.get (P::phaseNotch, 1.0f)));
    set (feedbackAmount, clamp01 (p.get (P::feedbackAmount)));
    set (feedbackTone, std::clamp (p.get (P::feedbackTone, 2500.0f), 80.0f, 12000.0f));
    set (mbdMix, clamp01 (p.get (P::mbdMix, 1.0f)));
    set (mbdLowAmount, std::clamp (p.get (P::mbdLowAmount), 0.0f, 24.0f));
    set (mbdMidAmount, std::clamp (p.get (P::mbdMidAmount), 0.0f, 24.0f));
    set (mbdHighAmount, std::clamp (p.get (P::mbdHighAmount), 0.0f, 24.0f));
    // The two crossover ranges do not overlap (60 to 600, then 800 to 8000), so the low target
    // stays below the high one whatever the settings.
    ratio[mbdLowCross].setTargetValue (std::clamp (p.get (P::mbdLowCross, 200.0f), 60.0f, 600.0f));
    ratio[mbdHighCross].setTargetValue (std::clamp (p.get (P::mbdHighCross, 2200.0f), 800.0f, 8000.0f));
    set (modFxRate, std::clamp (p.get (P::modFxRate, 0.6f), 0.05f, 8.0f));
    set (modFxDepth, clamp01 (p.get (P::modFxDepth, 0.5f)));
    set (modFxFeedback, std::clamp (p.get (P::modFxFeedback), 0.0f, 0.95f));
    set (modFxMix, clamp01 (p.get (P::modFxMix, 0.5f)));
    set (postEqTilt, std::clamp (p.get (P::postEqTilt), -12.0f, 12.0f));
    ratio[postEqNotchHz].setTargetValue (std::clamp (p.get (P::postEqNotchHz, 800.0f), 80.0f, 8000.0f));
    set (postEqNotchDepth, clamp01 (p.get (P::postEqNotchDepth)));

    // Indexes 0 to 3 select attack, decay, sustain and release. The three times keep a minimum of
    // 0.001 so none becomes zero, while sustain is a level from 0 to 1.
    set (filterAttack, std::clamp (p.filterEnvelopeValue (0, 0.005f), 0.001f, 8.0f));
    set (filterDecay, std::clamp (p.filterEnvelopeValue (1, 0.5f), 0.001f, 8.0f));
    set (filterSustain, clamp01 (p.filterEnvelopeValue (2, 0.6f)));
    set (filterRelease, std::clamp (p.filterEnvelopeValue (3, 0.3f), 0.001f, 8.0f));

    set (character, clamp01 (p.get (P::character)));
}

void VoiceSmoothers::jumpToTargets() noexcept
{
    // Setting current and target to the same value ends a ramp in progress.
    for (auto& s : linear)
        s.setCurrentAndTargetValue (s.getTargetValue());
    for (auto& s : ratio)
        s.setCurrentAndTargetValue (s.getTargetValue());
}
} // namespace quarlow::dsp
