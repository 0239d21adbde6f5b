// The control groups' settings, from the smoothers and the matrix result of this sample. Each
// runs on the chunk's first sample, and on every sample while its group moves; a smoother
// only advances when no abs route sets its destination in this sample.
#include "Voice.h"

#include "VoiceControlMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarlow::dsp
{
namespace
{
using S = VoiceSmoothers;
using namespace voice_control_math;
} // namespace

void Voice::refreshEnvelopeTimeControls() noexcept
{
    const auto& m = modulation;
    osc2PhaseModulation = m.sum (destOsc2Phase);
    for (int e = 0; e < numEnvelopeTimeDestinations; ++e)
        envelopeTimeModulation[(std::size_t) e] = m.sum (destOsc1DcwAttack + e);
}

void Voice::refreshPitchControls() noexcept
{
    const auto& m = modulation;
    held.bendRatio = semitoneRatio (smoothers.next (S::pitchBend) + m.sum (destPitch));

    // Spread; an abs route sets it over its knob's range.
    const float width = smoothers.next (S::stereoWidth);
    const float spreadBase = m.isSet (destReeseSpread) ? m.set (destReeseSpread) : smoothers.next (S::reeseSpread);
    const float spread = std::clamp (width + spreadBase + m.sum (destReeseSpread), 0.0f, 1.0f);
    const float s = 1.0f - 2.0f * spread;
    held.spreadFactor = s;

    // The osc 2 pair's offsets, A left and B right. Both detune smoothers advance in either mode.
    const float detuneCents = (m.isSet (destOsc2Detune) ? 200.0f * m.set (destOsc2Detune) - 100.0f : smoothers.next (S::osc2Detune))
                              + m.sum (destOsc2Detune);
    held.detuneHz = (m.isSet (destOsc2DetuneHz) ? 40.0f * m.set (destOsc2DetuneHz) - 20.0f : smoothers.next (S::osc2DetuneHz))
                    + m.sum (destOsc2DetuneHz);
    if (! detuneInHertz)
    {
        // A bend or semitone route moves the group on every sample while detune and spread
        // stand: their two exp2 only when they move.
        const float octaves = detuneCents / 1200.0f;
        if (octaves != caches.detuneRatioOctaves || s != caches.detuneRatioSpread)
        {
            caches.detuneRatioOctaves = octaves;
            caches.detuneRatioSpread = s;
            caches.detuneRatioA = octaves == 0.0f ? 1.0f : std::exp2 (octaves);
            caches.detuneRatioB = octaves == 0.0f ? 1.0f : std::exp2 (s * octaves);
        }
        held.ratioA = caches.detuneRatioA;
        held.ratioB = caches.detuneRatioB;
    }

    // Semitone ratios.
    held.r1 = semitoneRatio (smoothers.next (S::osc1Semitones) + m.sum (destOsc1Semitone) + m.sum (destOsc1Fine));
    held.r2 = semitoneRatio (smoothers.next (S::osc2Semitones) + m.sum (destOsc2Semitone) + m.sum (destOsc2Fine));
}

void Voice::refreshBeatControls() noexcept
{
    // An abs route sets the beat over its knob's range; the spread shares it between the sides.
    const auto& m = modulation;
    const float beatBase = m.isSet (destReeseBeat) ? 20.0f * m.set (destReeseBeat) : smoothers.next (S::reeseBeat);
    held.beat = std::clamp (beatBase + m.sum (destReeseBeat), 0.0f, 40.0f);
    if (detuneInHertz)
        held.hertzSpread = held.spreadFactor * (held.detuneHz + held.beat);
    else
        held.spreadBeat = held.spreadFactor * held.beat;
}

void Voice::refreshShapeControls() noexcept
{
    const auto& m = modulation;
    const auto modulated = [this, &m] (int destination, S::Linear smoother) noexcept
    {
        return m.isSet (destination) ? m.set (destination) : smoothers.next (smoother);
    };

    // DCW depths; under lock osc 2 follows osc 1's smoothed depth.
    held.osc1Dcw = std::clamp (modulated (destOsc1Dcw, S::osc1DcwDepth) + m.sum (destOsc1Dcw), 0.0f, 1.0f);
    const float osc2DcwBase = m.isSet (destOsc2Dcw) ? m.set (destOsc2Dcw)
                                                    : (reeseLock ? smoothers.current (S::osc1DcwDepth) : smoothers.next (S::osc2DcwDepth));
    held.osc2Dcw = std::clamp (osc2DcwBase + m.sum (destOsc2Dcw), 0.0f, 1.0f);

    held.morph = std::clamp (modulated (destPdMorph, S::pdMorphAmount) + m.sum (destPdMorph), 0.0f, 1.0f);
    held.subDcw = std::clamp (modulated (destSubDcw, S::subDcwDepth) + m.sum (destSubDcw), 0.0f, 1.0f);

    // Pulse widths; under lock osc 2 starts from osc 1's final width.
    const float width1Base = m.isSet (destOsc1PulseWidth) ? 0.05f + 0.9f * m.set (destOsc1PulseWidth) : smoothers.next (S::osc1PulseWidth);
    held.width1 = std::clamp (width1Base + m.sum (destOsc1PulseWidth), 0.05f, 0.95f);
    const float width2Base = m.isSet (destOsc2PulseWidth) ? 0.05f + 0.9f * m.set (destOsc2PulseWidth)
                                                          : (reeseLock ? held.width1 : smoothers.next (S::osc2PulseWidth));
    held.width2 = std::clamp (width2Base + m.sum (destOsc2PulseWidth), 0.05f, 0.95f);
}

void Voice::refreshLevelControls() noexcept
{
    const auto& m = modulation;
    const auto level = [this, &m] (int destination, S::Linear smoother, float setDbScale, float setDbOffset) noexcept
    {
        const float gain = m.isSet (destination) ? gainOfDecibels (setDbScale * m.set (destination) + setDbOffset)
                                                 : smoothers.next (smoother);
        return std::min (gain * decibelFactor (m.sum (destination)), maxModulatedGain);
    };
    controls.osc1Gain = level (destOsc1Level, S::osc1Level, 96.0f, -90.0f);
    controls.osc2Gain = level (destOsc2Level, S::osc2Level, 96.0f, -90.0f);
    controls.subGain = level (destSubLevel, S::subLevel, 120.0f, -120.0f);
    controls.ringMode = ringMode;

    // The sub send: the drive share of the present routing and of the one fading out (both
    // routings change only between chunks).
    const float send = std::clamp (smoothers.next (S::subDriveSend), 0.0f, 1.0f);
    controls.subSend = subRouting.current == 1 ? 0.0f : send;
    controls.subSendOld = subRouting.old == 1 ? 0.0f : send;
}

void Voice::refreshDriveControls() noexcept
{
    const auto& m = modulation;
    const float driveBase = m.isSet (destDrive) ? 24.0f * m.set (destDrive) : smoothers.next (S::drive);
    held.drive = std::clamp (driveBase * driveVelocityScale + m.sum (destDrive), 0.0f, DriveShaper::maxDriveDb);
    held.driveGain = smoothers.next (S::driveGain);
    controls.driveMix = std::clamp (smoothers.next (S::driveMix), 0.0f, 1.0f);
    controls.filterAmount = std::clamp (smoothers.next (S::filterEnabled), 0.0f, 1.0f);
}

void Voice::refreshFilterControls() noexcept
{
    const auto& m = modulation;
    const auto modulated = [this, &m] (int destination, S::Linear smoother) noexcept
    {
        return m.isSet (destination) ? m.set (destination) : smoothers.next (smoother);
    };
    const float envAmount = m.isSet (destFilterEnv) ? 96.0f * m.set (destFilterEnv) - 48.0f : smoothers.next (S::filterEnvAmount);
    held.cutoffBase = m.isSet (destCutoff) ? logMap (m.set (destCutoff), 20.0f, 20000.0f) : smoothers.next (S::filterCutoff);
    // The cutoff's semitones are envScale x the filter envelope + cutoffSum, per sample.
    held.envScale = envAmount * filterVelocityScale + m.sum (destFilterEnv);
    held.cutoffSum = m.sum (destCutoff);
    held.resonance = std::clamp (modulated (destResonance, S::filterReso) + m.sum (destResonance), 0.0f, 1.0f);
    held.phaseMix = std::clamp (modulated (destPhaseMix, S::phaseMix) + m.sum (destPhaseMix), 0.0f, 1.0f);
    held.phaseNotch = std::clamp (modulated (destPhaseNotch, S::phaseNotch) + m.sum (destPhaseNotch), 0.0f, 1.0f);
    held.phaseStereo = std::clamp (smoothers.next (S::phaseStereo), 0.0f, 1.0f);
}

void Voice::refreshCutoffModulation() noexcept
{
    // What refreshFilterControls works out from the cutoff destination; an abs route sets it on
    // every sample of the chunk or on none, and the rest of the group holds still.
    const auto& m = modulation;
    if (m.isSet (destCutoff))
        held.cutoffBase = logMap (m.set (destCutoff), 20.0f, 20000.0f);
    held.cutoffSum = m.sum (destCutoff);
}

void Voice::refreshMultibandControls() noexcept
{
    const auto& m = modulation;
    held.multibandMix = std::clamp (smoothers.next (S::mbdMix), 0.0f, 1.0f);
    held.lowCross = std::clamp (smoothers.next (S::mbdLowCross), 60.0f, 600.0f);
    held.highCross = std::clamp (smoothers.next (S::mbdHighCross), 800.0f, 8000.0f);
    const auto amount = [&] (int destination, S::Linear smoother) noexcept
    {
        const float amountBase = m.isSet (destination) ? 24.0f * m.set (destination) : smoothers.next (smoother);
        return std::clamp (amountBase + m.sum (destination), 0.0f, 24.0f);
    };
    held.bandAmounts = { amount (destMbdLow, S::mbdLowAmount), amount (destMbdMid, S::mbdMidAmount), amount (destMbdHigh, S::mbdHighAmount) };
}

void Voice::pushMultiband (bool refresh) noexcept
{
    if (refresh)
    {
        refreshMultibandControls();
        if (multibandDrives[left].isEnabled() != multibandOn)
            runPendingMultiband(); // the samples so far, with the drive as it was
        for (auto& unit : multibandDrives)
            unit.setEnabled (multibandOn);
    }
    if (! multibandOn)
    {
        caches.pushedMultiband.fill (std::numeric_limits<float>::quiet_NaN()); // switched on again, it takes every value
        return;
    }

    // The band modes follow the main drive's mode, which may change within the chunk; with it
    // unchanged since the chunk's last push, nothing pushed below has moved.
    const auto mainMode = currentSet().drives[left].getMode();
    if (! refresh && mainMode == caches.multibandMainMode)
        return;
    caches.multibandMainMode = mainMode;
    const int modes[3] = { static_cast<int> (MultibandDrive::resolveBandMode (multibandModeChoices[0], mainMode)),
                           static_cast<int> (MultibandDrive::resolveBandMode (multibandModeChoices[1], mainMode)),
                           static_cast<int> (MultibandDrive::resolveBandMode (multibandModeChoices[2], mainMode)) };
    // Every setter below is idempotent: values equal to the last ones pushed are skipped.
    const auto& amounts = held.bandAmounts;
    const std::array<float, 9> values { held.multibandMix, held.lowCross, held.highCross, amounts[0], amounts[1], amounts[2],
                                        static_cast<float> (modes[0]), static_cast<float> (modes[1]), static_cast<float> (modes[2]) };
    if (values == caches.pushedMultiband)
        return;
    caches.pushedMultiband = values;
    runPendingMultiband(); // the samples so far, with the settings they had
    for (auto& unit : multibandDrives)
    {
        unit.setMix (held.multibandMix);
        unit.setCrossover (MultibandDrive::lowCrossoverPoint, held.lowCross);
        unit.setCrossover (MultibandDrive::highCrossoverPoint, held.highCross);
        for (int band = 0; band < MultibandDrive::numBands; ++band)
        {
            unit.setBandDrive (band, amounts[(std::size_t) band]);
            unit.setBandMode (band, modes[band]);
        }
    }
}

void Voice::refreshOutputControls() noexcept
{
    const auto& m = modulation;
    const float outputDb = (m.isSet (destOutput) ? 66.0f * m.set (destOutput) - 60.0f : 0.0f) + m.sum (destOutput);
    held.outputGain = std::min (outputDb == 0.0f ? 1.0f : gainOfDecibels (outputDb), maxModulatedGain);
    held.ampSet = m.isSet (destAmp) ? m.set (destAmp) : 1.0f;
    held.ampFactor = m.ampFactor;
}

void Voice::refreshNoiseControls() noexcept
{
    const auto& m = modulation;
    const float routing = std::clamp (smoothers.next (S::noiseRouting), 0.0f, 1.0f);
    const float gain = m.isSet (destNoiseLevel) ? gainOfDecibels (90.0f * m.set (destNoiseLevel) - 90.0f) : smoothers.next (S::noiseLevel);
    const float noiseGain = std::min (gain * decibelFactor (m.sum (destNoiseLevel)), maxModulatedGain);
    const float highPass = smoothers.next (S::noiseHpf);
    if (highPass != caches.lastNoiseHighPass)
    {
        caches.lastNoiseHighPass = highPass;
        for (auto* hp : { &postNoiseHighPasses[0], &postNoiseHighPasses[1], &preNoiseHighPasses[0], &preNoiseHighPasses[1] })
            hp->setCutoff (highPass);
        if (flags.noiseInLanes)
            noiseLanes.loadCoefficients (postNoiseHighPasses, preNoiseHighPasses);
    }
    held.postNoiseGain = noiseGain * routing;
    controls.preNoiseGain = (1.0f - routing) * noiseGain;
}

void Voice::refreshFeedbackControls() noexcept
{
    const auto& m = modulation;
    const float amount = (m.isSet (destFeedback) ? m.set (destFeedback) : smoothers.next (S::feedbackAmount)) + m.sum (destFeedback);
    controls.feedbackGain = std::clamp (amount, 0.0f, 1.0f) * 0.35f;
    const float tone = smoothers.next (S::feedbackTone);
    if (tone != caches.lastFeedbackTone)
    {
        caches.lastFeedbackTone = tone;
        controls.toneCoefficient = static_cast<float> (1.0 - std::exp (-twoPi * static_cast<double> (tone) / oversampledRate));
    }
}
} // namespace quarlow::dsp
