#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <iterator>
#include <vector>

// The scripted bass line the speed cases play (and the factory-sound comparison renders): two
// bars of sixteenths at 120 BPM and 48 kHz, with rests and legato notes.
namespace quarlow::bench
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 256;

// Two bars of sixteenths at 120 BPM. A tied step holds its note past the next note-on, so the
// next note arrives legato and glides; -1 is a rest.
struct Step
{
    int note;
    bool tied;
    int velocity;
};
constexpr Step bassLine[] = { { 33, false, 110 }, { 33, false, 80 },  { 45, true, 100 },  { 43, false, 90 },
                              { -1, false, 0 },   { 36, false, 110 }, { 36, true, 80 },   { 43, false, 100 },
                              { 31, false, 110 }, { -1, false, 0 },   { 33, false, 90 },  { 40, true, 100 },
                              { 38, true, 80 },   { 36, false, 90 },  { -1, false, 0 },   { 28, false, 120 },
                              { 28, true, 90 },   { 40, false, 100 }, { 33, false, 110 }, { 45, true, 80 },
                              { 57, true, 100 },  { 45, false, 90 },  { -1, false, 0 },   { 33, false, 110 },
                              { 35, false, 80 },  { 36, true, 100 },  { 38, true, 90 },   { 40, false, 110 },
                              { -1, false, 0 },   { 31, false, 90 },  { 43, true, 100 },  { 31, false, 120 } };

struct Event
{
    int sample;
    int note;
    int velocity; // 0: note-off
};

inline std::vector<Event> scriptBassLine (int totalSamples)
{
    constexpr int samplesPerStep = static_cast<int> (hostRate * 0.125);
    constexpr int numSteps = static_cast<int> (std::size (bassLine));
    std::vector<Event> events;
    for (int start = 0, i = 0; start < totalSamples; start += samplesPerStep, ++i)
    {
        const auto& step = bassLine[i % numSteps];
        if (step.note < 0)
            continue;
        // A plain note is released after three quarters of its step, a tied one just after the
        // next note has started.
        const int end = step.tied ? start + samplesPerStep + 64 : start + samplesPerStep * 3 / 4;
        events.push_back ({ start, step.note, step.velocity });
        events.push_back ({ end, step.note, 0 });
    }
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.sample < b.sample; });
    return events;
}

// The events from next on that start before blockStart + length, into midi at their places in
// the block; next moves past them.
inline void addEventsOfBlock (juce::MidiBuffer& midi, const std::vector<Event>& events, std::size_t& next, int blockStart, int length)
{
    for (; next < events.size() && events[next].sample < blockStart + length; ++next)
    {
        const auto& e = events[next];
        midi.addEvent (e.velocity > 0 ? juce::MidiMessage::noteOn (1, e.note, static_cast<juce::uint8> (e.velocity))
                                      : juce::MidiMessage::noteOff (1, e.note),
                       e.sample - blockStart);
    }
}
} // namespace quarlow::bench
