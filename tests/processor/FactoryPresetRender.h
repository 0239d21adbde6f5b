#pragma once

#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace factory_preset_test
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The reference bass line every factory sound must play well: four notes around C2 with a
// longer last note, then a second of release. Arpeggiator and sequencer sounds get the same held
// keys and play their patterns from them.
struct PhraseNote
{
    int note;
    double startSeconds;
    double lengthSeconds;
    float velocity;
};

inline const PhraseNote referencePhrase[] = {
    { 36, 0.0, 0.45, 0.80f },
    { 36, 0.5, 0.45, 0.70f },
    { 43, 1.0, 0.45, 0.90f },
    { 39, 1.5, 1.00, 0.80f },
};
constexpr double phraseSeconds = 3.5;

struct StereoRender
{
    std::vector<float> left, right;
    std::set<int> performedNotes; // what the arpeggiator or sequencer played, block by block
};

inline int toSample (double seconds) { return static_cast<int> (std::lround (seconds * sampleRate)); }

// Plays the reference phrase through a fresh processor that has loaded the preset, block by block
// as a host would, with each note event at its exact sample.
inline StereoRender renderReferencePhrase (const juce::XmlElement& preset)
{
    QuarlowAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.applyPresetXml (preset, false);

    const int total = toSample (phraseSeconds);
    StereoRender render;
    render.left.reserve (static_cast<size_t> (total));
    render.right.reserve (static_cast<size_t> (total));

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int start = 0; start < total; start += blockSize)
    {
        const int length = std::min (blockSize, total - start);
        juce::MidiBuffer midi;
        for (const auto& note : referencePhrase)
        {
            const int on = toSample (note.startSeconds);
            const int off = toSample (note.startSeconds + note.lengthSeconds);
            if (on >= start && on < start + length)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.note, note.velocity), on - start);
            if (off >= start && off < start + length)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.note), off - start);
        }

        buffer.setSize (2, length, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);
        render.left.insert (render.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        render.right.insert (render.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + length);
        if (const int performed = processor.getCurrentPerformNote(); performed >= 0)
            render.performedNotes.insert (performed);
    }
    return render;
}

inline bool allFinite (const StereoRender& render)
{
    const auto finite = [] (float x) { return std::isfinite (x); };
    return std::all_of (render.left.begin(), render.left.end(), finite)
           && std::all_of (render.right.begin(), render.right.end(), finite);
}

inline double peakDb (const StereoRender& render)
{
    float peak = 0.0f;
    for (size_t i = 0; i < render.left.size(); ++i)
        peak = std::max ({ peak, std::abs (render.left[i]), std::abs (render.right[i]) });
    return peak > 0.0f ? 20.0 * std::log10 (static_cast<double> (peak)) : -200.0;
}

// A short description of how a render moves: per 20 ms frame, the level of the mid signal and of
// its first difference (which weighs the upper spectrum more). Two sounds that differ anywhere
// audible differ here.
struct Fingerprint
{
    std::vector<double> level, brightness;
};

inline Fingerprint fingerprintOf (const StereoRender& render)
{
    constexpr size_t frame = 960;
    Fingerprint print;
    float previous = 0.0f;
    for (size_t start = 0; start + frame <= render.left.size(); start += frame)
    {
        double sum = 0.0, diffSum = 0.0;
        for (size_t i = start; i < start + frame; ++i)
        {
            const float mid = 0.5f * (render.left[i] + render.right[i]);
            sum += static_cast<double> (mid) * mid;
            diffSum += static_cast<double> (mid - previous) * (mid - previous);
            previous = mid;
        }
        print.level.push_back (std::sqrt (sum / frame));
        print.brightness.push_back (std::sqrt (diffSum / frame));
    }
    return print;
}

// The largest relative difference of two fingerprints over all frames, 0 for identical renders.
inline double fingerprintDistance (const Fingerprint& a, const Fingerprint& b)
{
    const auto relative = [] (double x, double y) { return std::abs (x - y) / (std::max (x, y) + 1.0e-6); };
    double distance = 0.0;
    for (size_t i = 0; i < std::min (a.level.size(), b.level.size()); ++i)
        distance = std::max ({ distance, relative (a.level[i], b.level[i]),
                               relative (a.brightness[i], b.brightness[i]) });
    return distance;
}
} // namespace factory_preset_test
