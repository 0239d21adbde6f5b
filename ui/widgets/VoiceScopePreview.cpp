/*
 * Computes the scope's idle picture from the parameters and measures sample buffers for it. The
 * renderer fills a buffer, peakOf finds its level, and findRisingTrigger uses that level to choose
 * where drawing starts.
 */
#include "VoiceScopePreview.h"
#include "parameters/ParameterTable.h"

#include "dsp/oscillators/PdWave.h"
#include "ui/ParameterAccess.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// A missing parameter reads as 0: wave 0, no depth, no offset, and a level of 0 dB (gain 1).
int waveOf (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    // Rounds before clamping, so a stored 2.999 still means wave 3. The clamp matters because the
    // result also indexes the normalisation gains.
    return juce::jlimit (0, dsp::kNumPdWaves - 1, (int) std::lround (getParameterValue (tree, id)));
}

float levelOf (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    const float dB = getParameterValue (tree, id);
    // -60 dB and below count as silence; above that, -6 dB gives a gain of about 0.5.
    return dB > -60.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f;
}

// floor rather than truncation keeps negative phases in range: -0.25 becomes 0.75.
float fractionOf (float x) { return x - std::floor (x); }
} // namespace

// dest must have room for voiceScopeSamples floats.
void renderVoiceScopePreview (juce::AudioProcessorValueTreeState& tree, int mode, float* dest)
{
    const int wave1 = waveOf (tree, params::osc1Wave.id);
    const int wave2 = waveOf (tree, params::osc2Wave.id);
    const float depth1 = juce::jlimit (0.0f, 1.0f, getParameterValue (tree, params::osc1DcwDepth.id));
    const float depth2 = juce::jlimit (0.0f, 1.0f, getParameterValue (tree, params::osc2DcwDepth.id));
    const float gain1 = levelOf (tree, params::osc1Level.id) * dsp::getPdWaveNormalisationGains()[wave1];
    const float gain2 = levelOf (tree, params::osc2Level.id) * dsp::getPdWaveNormalisationGains()[wave2];
    // Degrees become cycles: 90 gives 0.25, a shift of 128 samples.
    const float offset = getParameterValue (tree, params::osc2PhaseOffset.id) / 360.0f;

    // The held-shape form: the amount stays the same over all samples.
    dsp::PdWaveShape shape1, shape2;
    for (int i = 0; i < voiceScopeSamples; ++i)
    {
        const float t = (float) i / 512.0f;
        const float s1 = mode == scopeOsc2 ? 0.0f
                                           : dsp::evaluatePdWave (shape1, wave1, fractionOf (t), depth1, dsp::kPdResonanceRatio) * gain1;
        const float s2 = mode == scopeOsc1 ? 0.0f
                                           : dsp::evaluatePdWave (shape2, wave2, fractionOf (t + offset), depth2, dsp::kPdResonanceRatio) * gain2;
        // Only the mix is halved: 0.8 and 0.6 give 0.7, while a single oscillator keeps its full
        // height.
        dest[i] = mode == scopeOsc1 ? s1 : mode == scopeOsc2 ? s2 : (s1 + s2) * 0.5f;
    }
}

// Reads samples 1 to 511, so the buffer needs at least 512. That limit also leaves a full
// 512-sample cycle to draw after any index returned.
int findRisingTrigger (const float* samples, float peak)
{
    const float threshold = peak * 0.3f;
    if (threshold < 0.001f)
        return -1;
    bool armed = false;
    for (int i = 1; i < 512; ++i)
    {
        // Arming first skips a wave that merely starts above zero. With a peak of 1, a sample at
        // or below -0.3 arms it, and the next one at or above 0 is returned.
        if (! armed)
            armed = samples[i] <= -threshold;
        else if (samples[i] >= 0.0f)
            return i;
    }
    return -1;
}

float peakOf (const float* samples, int count)
{
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
        peak = juce::jmax (peak, std::abs (samples[i]));
    return peak;
}
} // namespace quarlow::ui::widgets
