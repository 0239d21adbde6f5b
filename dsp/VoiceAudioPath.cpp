// The oversampled audio path (two sub-samples per host-rate sample) and the host-rate post
// stage that adds the voice into the output.
#include "Voice.h"

#include "FeedbackLimit.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
namespace
{
using S = VoiceSmoothers;
} // namespace

// Runs one side of one set in the order that position picks. Both units keep state, so a set and
// side may pass through here only once per sub-sample; during a position fade the two orders
// therefore use two different sets.
float Voice::filterAndDrive (FilterDriveSet& set, int side, int position, float u) noexcept
{
    auto& filter = set.filters[(std::size_t) side];
    auto& drive = set.drives[(std::size_t) side];
    const float af = controls.filterAmount;
    const float mix = controls.driveMix;
    const float g = controls.driveOutputGain;

    if (position == 1) // post filter
    {
        float y = filter.process (u);
        // The amount blends from dry to wet, so 0 passes the input through while the filter still
        // runs and keeps its state current. With u 1.0, a filtered value of 0.6 and af 0.25, y
        // becomes 0.9.
        y = (y - u) * af + u;
        const float z = drive.process (y);
        // The output gain scales only the driven signal, so at mix 0 it has no effect at all.
        return (z * g - y) * mix + y;
    }

    float z = drive.process (u);
    z = (z * g - u) * mix + u;
    const float y = filter.process (z);
    return (y - z) * af + z;
}

// Reads the gains and shares in controls, which renderControlSample must have filled for this host
// sample first. The order inside matters too: the feedback is read at both entry points before it
// is overwritten for the next sub-sample.
void Voice::renderSubSample (float* upLeft, float* upRight, int index) noexcept
{
    const auto& c = controls;

    // 1-3. Sources and their mix. A source at zero gain contributes exactly nothing, so it only
    // steps on (its phase, sync and envelopes stay where they would be) without its waveform.
    const auto source = [] (PdOscillator& osc, float gain) noexcept
    {
        if (gain != 0.0f)
            return osc.renderSample();
        osc.skipSample();
        return 0.0f;
    };
    // Here the gain only decides whether the waveform is worked out; it is applied in the mix
    // below. The sub takes its gain at once instead.
    const float o1L = source (oscillators[osc1Left], c.osc1Gain);
    const float o1R = source (oscillators[osc1Right], c.osc1Gain);
    const float o2L = source (oscillators[osc2Left], c.osc2Gain);
    const float o2R = source (oscillators[osc2Right], c.osc2Gain);
    float subL = 0.0f, subR = 0.0f;
    if (c.subGain != 0.0f)
    {
        subL = subs[left].renderSample() * c.subGain;
        subR = subs[right].renderSample() * c.subGain;
    }
    else
    {
        subs[left].skipSample();
        subs[right].skipSample();
    }

    float mixL, mixR;
    if (c.ringMode)
    {
        // Both gains scale the product, so either one at 0 silences the pair, and two gains of 0.5
        // scale it by 0.25.
        mixL = (c.osc1Gain * o1L) * (c.osc2Gain * o2L);
        mixR = (c.osc2Gain * o2R) * (c.osc1Gain * o1R);
    }
    else
    {
        mixL = c.osc1Gain * o1L + c.osc2Gain * o2L;
        mixR = c.osc2Gain * o2R + c.osc1Gain * o1R;
    }

    // 4, 5. Character stage 1, the pre-filter noise share, the DC blocker.
    mixL = characterStages[0][left].process (mixL);
    mixR = characterStages[0][right].process (mixR);
    // The same generator also feeds the post-filter noise, so each side draws three values per
    // host sample: one there and one in each sub-sample. It is drawn even at zero gain.
    const float noiseL = preNoiseHighPasses[left].process (noise[left].nextSample());
    const float noiseR = preNoiseHighPasses[right].process (noise[right].nextSample());
    const float xL = preFilterDcBlockers[left].process (mixL + noiseL * c.preNoiseGain);
    const float xR = preFilterDcBlockers[right].process (mixR + noiseR * c.preNoiseGain);

    // 6. Sub shares, faded while the sub routing changes.
    float driveShare = c.subSend;
    float postShare = 1.0f - c.subSend;
    if (subRouting.isFading())
    {
        const float a = subRouting.angle();
        const float ca = std::cos (a), sa = std::sin (a);
        // Cosine weights the old routing and sine the new one. Going from an old send of 0 to a
        // new one of 0.8, an angle of pi/4 gives a post share of about 0.85 and a drive share of
        // about 0.57.
        postShare = (1.0f - c.subSendOld) * ca + (1.0f - c.subSend) * sa;
        driveShare = c.subSendOld * ca + c.subSend * sa;
        // Counted in sub-samples, so two steps pass per host sample.
        --subRouting.remaining;
    }

    // 7. Where the feedback re-enters: 0 before the drive, 1 after filter and drive.
    float w = static_cast<float> (feedbackPosition.current);
    if (feedbackPosition.isFading())
    {
        const float a = feedbackPosition.angle();
        w = static_cast<float> (feedbackPosition.old) * std::cos (a) + static_cast<float> (feedbackPosition.current) * std::sin (a);
        // The test sees the count before it drops, so 1 marks the last step, after which old and
        // current agree.
        if (feedbackPosition.remaining-- == 1)
            feedbackPosition.old = feedbackPosition.current;
    }

    // 8, 9. Inputs to filter and drive, character stage 2.
    float uL = c.feedbackGain * feedbackSignals[left] * (1.0f - w) + driveShare * subL + xL;
    float uR = driveShare * subR + xR + c.feedbackGain * feedbackSignals[right] * (1.0f - w);
    uL = characterStages[1][left].process (uL);
    uR = characterStages[1][right].process (uR);

    // 10. Filter and drive, both orders side by side while the drive position fades.
    float outL, outR;
    if (drivePosition.remaining >= 1)
    {
        const float a = drivePosition.angle();
        const float ca = std::cos (a), sa = std::sin (a);
        // The set in use keeps the old order and the other one runs the new order on the same
        // input, since one set's state can follow only one order.
        auto& from = currentSet();
        auto& to = nextSet();
        outL = ca * filterAndDrive (from, left, drivePosition.old, uL) + sa * filterAndDrive (to, left, drivePosition.current, uL);
        outR = ca * filterAndDrive (from, right, drivePosition.old, uR) + sa * filterAndDrive (to, right, drivePosition.current, uR);
        if (drivePosition.remaining-- == 1)
        {
            // The set that has been running the new order becomes the current one, so its state
            // carries on without a jump.
            exchangeSetsAndClearNext();
            drivePosition.old = drivePosition.current;
        }
    }
    else
    {
        auto& set = currentSet();
        outL = filterAndDrive (set, left, drivePosition.current, uL);
        outR = filterAndDrive (set, right, drivePosition.current, uR);
    }

    // 11. Feedback: low-passed output, soft-limited so the loop cannot run away.
    outL += c.feedbackGain * feedbackSignals[left] * w;
    outR += c.feedbackGain * feedbackSignals[right] * w;
    feedbackSignals[left] = limitFeedback (feedbackSignals[left] + (outL - feedbackSignals[left]) * c.toneCoefficient);
    feedbackSignals[right] = limitFeedback (feedbackSignals[right] + (outR - feedbackSignals[right]) * c.toneCoefficient);

    // 12. Multiband drive.
    if (multibandDrives[left].isEnabled() && multibandDrives[left].getMix() > 0.0f)
        outL = multibandDrives[left].process (outL);
    if (multibandDrives[right].isEnabled() && multibandDrives[right].getMix() > 0.0f)
        outR = multibandDrives[right].process (outR);

    // 13. Into the up-sampled block, with the clean sub share.
    upLeft[index] = outL + postShare * subL;
    upRight[index] = outR + postShare * subR;
}

// Works in place on scratch, after all control samples of the chunk. In a tail its input is
// silence, and only the effects still ring.
void Voice::renderPostStage (int numSamples, bool tail) noexcept
{
    float* scratchLeft = scratch.getWritePointer (0);
    float* scratchRight = scratch.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        float gain = ampGains[(std::size_t) i];
        if (fadeRemaining > 0)
        {
            // A smooth fade-in: t runs from 0 towards 1, and halfway the factor is (3 - 1) * 0.25
            // = 0.5. The count carries over from chunk to chunk.
            const float t = 1.0f - static_cast<float> (fadeRemaining) / static_cast<float> (fadeLength);
            gain *= (3.0f - 2.0f * t) * t * t;
            --fadeRemaining;
        }

        // In an active chunk renderControlSample has already advanced these smoothers; doing it
        // here as well would move them twice per sample.
        if (tail)
            pushTailParameters();

        // The amplitude comes before the effects, so their tails can outlast the envelope.
        float l = modFx[left].process ((postNoiseLeft[(std::size_t) i] + scratchLeft[i]) * gain);
        float r = modFx[right].process ((postNoiseRight[(std::size_t) i] + scratchRight[i]) * gain);
        l = postEqs[left].process (l);
        r = postEqs[right].process (r);
        l = characterStages[2][left].process (l);
        r = characterStages[2][right].process (r);
        l = outputDcBlockers[left].process (l);
        r = outputDcBlockers[right].process (r);

        // Mono low end: the side signal loses what lies below the mono-low frequency.
        const float enabled = smoothers.next (S::monoLowEnabled);
        const float monoLowFreq = smoothers.next (S::monoLowFreq);
        if (monoLowFreq != monoLowHighPass.cutoff)
            monoLowHighPass.setCutoff (monoLowFreq);
        // With l 0.8 and r 0.2, mid is 0.5 and side 0.3. Were the high-pass to remove the whole
        // side, both channels would end at 0.5.
        const float mid = (l + r) * 0.5f;
        const float side = (l - r) * 0.5f;
        const float highSide = monoLowHighPass.process (side);
        const float newSide = (highSide - side) * enabled + side;

        scratchLeft[i] = mid + newSide;
        scratchRight[i] = mid - newSide;
    }
}

// Checks the whole chunk before touching the buffer, so a chunk with one NaN or infinity adds
// nothing. False tells renderChunk to reset the voice.
bool Voice::addToOutput (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const float* l = scratch.getReadPointer (0);
    const float* r = scratch.getReadPointer (1);

    bool finite = true;
    for (int i = 0; i < numSamples; ++i)
        finite = finite && std::isfinite (l[i]) && std::isfinite (r[i]);
    if (! finite)
        return false;

    const int channels = buffer.getNumChannels();
    // Channels past the second stay untouched, and a buffer without channels still counts as
    // success.
    if (channels >= 2)
    {
        buffer.addFrom (0, startSample, l, numSamples);
        buffer.addFrom (1, startSample, r, numSamples);
    }
    else if (channels == 1)
    {
        float* out = buffer.getWritePointer (0, startSample);
        // A mono output gets the scaled sum: 0.5 on both sides adds about 0.707.
        for (int i = 0; i < numSamples; ++i)
            out[i] += (l[i] + r[i]) * 0.7071068f;
    }
    return true;
}

void Voice::recoverFromNonFinite() noexcept
{
    // A non-finite sample must not live on in any filter, delay or envelope: start clean.
    reset();
    // The targets must be set before the jump, so that the smoothers restart on the present values
    // instead of gliding to them.
    updateSmoothedTargets();
    smoothers.jumpToTargets();
    nonFiniteResets.fetch_add (1, std::memory_order_relaxed);
}
} // namespace quarlow::dsp
