#pragma once

// A processor with its engine prepared, parameters set by id in plain units, and the voice
// rendered block by block exactly as the processor's audio callback drives it, with the
// measurements the voice tests share: level, pitch by zero crossings, spectral centroid.

#include "GeneratorMeasurements.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/FftInPlace.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace quarlow::test
{
struct StereoSignal
{
    std::vector<float> left, right;

    std::vector<float> mono() const
    {
        std::vector<float> m (left.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = 0.5f * (left[i] + right[i]);
        return m;
    }
};

class VoiceRig
{
public:
    // Every parameter at its layout default (whatever sound the processor starts with), then
    // prepared.
    explicit VoiceRig (double rate = 48000.0, int block = 256) : sampleRate (rate), blockSize (block)
    {
        for (auto* parameter : processor.getRangedParameters())
            if (parameter != nullptr)
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Plain value: Hz, dB, seconds, a choice index, 0/1 for a switch.
    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float get (const juce::String& id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    // Slot n (1..8), target 1: source, mode, curve, destination, depth.
    void route (int slot, int source, int destination, float depth, int mode = 0, int curve = 0, int target = 1)
    {
        const auto n = juce::String (slot);
        set ("mod" + n + "Source", static_cast<float> (source));
        set ("matrix" + n + "Mode", static_cast<float> (mode));
        set ("matrix" + n + "Curve", static_cast<float> (curve));
        set ("mod" + n + "Target" + juce::String (target) + "Dest", static_cast<float> (destination));
        set ("mod" + n + "Target" + juce::String (target) + "Depth", depth);
    }

    // LFO 1 as a full-depth square that starts low for its first half cycle (2,667 samples at
    // 48 kHz), then goes high: a source that moves once, partway through a render.
    void squareLfo1FromBelow()
    {
        set ("lfo1Shape", 2.0f);
        set ("lfo1Phase", 180.0f);
        set ("lfo1Rate", 9.0f);
        set ("lfo1Depth", 1.0f);
    }

    // Re-prepare after changing settings that prepare reads, and start from silence.
    void prepare() { processor.prepareToPlay (sampleRate, blockSize); }

    quarlow::dsp::SynthEngine& engine() { return processor.engine; }
    const quarlow::dsp::Voice& voice() { return processor.engine.getVoice(); }

    // The voice alone (no master effects), block by block as the audio callback renders it.
    StereoSignal renderVoice (double seconds) { return renderVoiceSamples (static_cast<int> (std::lround (seconds * sampleRate))); }

    StereoSignal renderVoiceSamples (int numSamples)
    {
        juce::ScopedNoDenormals noDenormals;
        StereoSignal out;
        out.left.reserve ((size_t) numSamples);
        out.right.reserve ((size_t) numSamples);
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            buffer.clear();
            // The macros reach the voice with each block, as the processor's callback hands them over.
            processor.engine.setMacroValues ({ processor.getMacroValue (0), processor.getMacroValue (1),
                                               processor.getMacroValue (2), processor.getMacroValue (3) });
            processor.engine.renderVoice (buffer, 0, n);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
        }
        return out;
    }

    QuarlowAudioProcessor processor;
    double sampleRate;
    int blockSize;
};

//==============================================================================
inline std::vector<float> slice (const std::vector<float>& x, double fromSeconds, double toSeconds, double rate)
{
    const auto a = std::min (x.size(), static_cast<size_t> (fromSeconds * rate));
    const auto b = std::min (x.size(), static_cast<size_t> (toSeconds * rate));
    return { x.begin() + static_cast<std::ptrdiff_t> (a), x.begin() + static_cast<std::ptrdiff_t> (b) };
}

inline double rmsDb (const std::vector<float>& x) { return 20.0 * std::log10 (std::max (rms (x), 1.0e-12)); }

inline float peak (const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max (p, std::abs (v));
    return p;
}

// Frequency from the rising zero crossings (interpolated) of a signal with two crossings per
// period, after removing its mean.
inline double zeroCrossingHz (const std::vector<float>& x, double rate)
{
    double mean = 0.0;
    for (float v : x)
        mean += v;
    mean /= std::max<size_t> (1, x.size());

    double first = -1.0, last = -1.0;
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        const double a = x[i - 1] - mean, b = x[i] - mean;
        if (a < 0.0 && b >= 0.0)
        {
            const double t = static_cast<double> (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++count;
        }
    }
    return count > 1 ? (count - 1) * rate / (last - first) : 0.0;
}

// Power spectrum (bins 0..n/2-1) of a Hann-windowed stretch, its length rounded down to a
// power of two n.
inline std::vector<double> hannPowerSpectrum (const std::vector<float>& x, size_t& n)
{
    n = 1;
    while (n * 2 <= x.size())
        n *= 2;
    std::vector<std::complex<double>> a (n);
    for (size_t i = 0; i < n; ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n)));
    fftInPlace (a);

    std::vector<double> p (n / 2);
    for (size_t k = 0; k < n / 2; ++k)
        p[k] = std::norm (a[k]);
    return p;
}

// Power-weighted mean frequency.
inline double spectralCentroidHz (const std::vector<float>& x, double rate)
{
    size_t n = 0;
    const auto p = hannPowerSpectrum (x, n);
    double weighted = 0.0, total = 0.0;
    for (size_t k = 1; k < p.size(); ++k)
    {
        weighted += p[k] * static_cast<double> (k) * rate / static_cast<double> (n);
        total += p[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// The lowest spectral peak above 20 Hz within 60 dB of the strongest, interpolated: for a
// periodic sound, its fundamental.
inline double lowestPartialHz (const std::vector<float>& x, double rate)
{
    size_t n = 0;
    const auto p = hannPowerSpectrum (x, n);
    const double binHz = rate / static_cast<double> (n);
    const auto first = static_cast<size_t> (std::ceil (20.0 / binHz));
    const double strongest = *std::max_element (p.begin() + static_cast<std::ptrdiff_t> (first), p.end());
    for (size_t k = std::max<size_t> (first, 1); k + 1 < p.size(); ++k)
    {
        if (p[k] < strongest * 1.0e-6 || p[k] < p[k - 1] || p[k] < p[k + 1])
            continue;
        const double a = std::log (p[k - 1] + 1e-300), b = std::log (p[k]), c = std::log (p[k + 1] + 1e-300);
        return (static_cast<double> (k) + 0.5 * (a - c) / (a - 2.0 * b + c)) * binHz;
    }
    return 0.0;
}

inline bool allFiniteAndNormal (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v) || std::fpclassify (v) == FP_SUBNORMAL)
            return false;
    return true;
}
} // namespace quarlow::test
