#pragma once

#include "FftInPlace.h"
#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

namespace quarlow::test
{
// A held note played through the processor as a host plays it, from a freshly prepared engine
// (so that two renders of one sound are the same to the sample), and read per frame of about
// 50 ms: the level of a band of its spectrum, its spectral centre, and the mean live value of a
// modulation source meanwhile.
struct HeldNoteRender
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    static constexpr int blocksPerFrame = 10;
    static constexpr int frameLength = blockSize * blocksPerFrame;
    static constexpr int fftLength = 4096;

    std::vector<float> samples; // the mid signal
    std::vector<double> bandDb, centreHz, source;
};

inline HeldNoteRender renderHeldNote (QuarlowAudioProcessor& processor, int note, double seconds, int sourceIndex,
                                      double bandLowHz, double bandHighHz)
{
    using R = HeldNoteRender;
    processor.setRateAndBufferSizeDetails (R::sampleRate, R::blockSize);
    processor.prepareToPlay (R::sampleRate, R::blockSize);

    R render;
    juce::AudioBuffer<float> buffer (2, R::blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    const int frames = static_cast<int> (seconds * R::sampleRate) / R::frameLength;
    for (int frame = 0; frame < frames; ++frame)
    {
        double sourceSum = 0.0;
        for (int block = 0; block < R::blocksPerFrame; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            for (int i = 0; i < R::blockSize; ++i)
                render.samples.push_back (0.5f * (buffer.getSample (0, i) + buffer.getSample (1, i)));
            sourceSum += processor.engine.getLiveModulationValues()->get (sourceIndex);
        }
        render.source.push_back (sourceSum / R::blocksPerFrame);

        // Hann-windowed power spectrum of the frame.
        std::vector<std::complex<double>> bins (R::fftLength);
        const auto* start = render.samples.data() + render.samples.size() - R::frameLength;
        for (int i = 0; i < R::frameLength; ++i)
            bins[(size_t) i] = start[i] * (0.5 - 0.5 * std::cos (2.0 * M_PI * i / (R::frameLength - 1)));
        fftInPlace (bins);
        double band = 0.0, power = 0.0, weighted = 0.0;
        for (int k = 1; k < R::fftLength / 2; ++k)
        {
            const double hz = k * R::sampleRate / R::fftLength;
            const double p = std::norm (bins[(size_t) k]);
            power += p;
            weighted += hz * p;
            if (hz >= bandLowHz && hz < bandHighHz)
                band += p;
        }
        // Silence reads as one floor, whatever the settings.
        render.bandDb.push_back (10.0 * std::log10 (band + 1.0e-12));
        render.centreHz.push_back (power > 0.0 ? weighted / power : 0.0);
    }

    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    buffer.clear();
    processor.processBlock (buffer, midi);
    processor.releaseResources();
    return render;
}

// Pearson's correlation of two series of one length; 0 when either holds still.
inline double correlation (const std::vector<double>& a, const std::vector<double>& b)
{
    const auto n = static_cast<double> (a.size());
    const double meanA = std::accumulate (a.begin(), a.end(), 0.0) / n;
    const double meanB = std::accumulate (b.begin(), b.end(), 0.0) / n;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt (aa * bb) : 0.0;
}
} // namespace quarlow::test
