#include "Arpeggiator.h"
#include "DueSteps.h"
#include "PerformEventWriter.h"
#include "PerformState.h"
#include "ScaleQuantiser.h"
#include "SyncDivision.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarlow
{
namespace
{
// The notes taking part, in the order the mode walks them.
struct ArpNotes
{
    HeldNote notes[maxArpeggiatedNotes];
    int count = 0;
};

ArpNotes collectNotes (const HeldNote* held, int heldCount, int arpMode) noexcept
{
    ArpNotes a;
    a.count = std::min (heldCount, maxArpeggiatedNotes);
    for (int i = 0; i < a.count; ++i)
    {
        a.notes[i].note = std::clamp (held[i].note, 0, 127);
        a.notes[i].velocity = std::isfinite (held[i].velocity) ? held[i].velocity : 0.85f;
    }

    if (arpMode != PerformState::arpRandom && arpMode != PerformState::arpAsPlayed)
    {
        // Stable insertion sort by pitch: equal notes keep the order they were pressed in.
        for (int i = 1; i < a.count; ++i)
            for (int j = i; j > 0 && a.notes[j - 1].note > a.notes[j].note; --j)
                std::swap (a.notes[j - 1], a.notes[j]);
    }
    return a;
}

void advanceOctave (PerformState& s) noexcept
{
    s.arpOctave = s.arpOctave + 1 >= s.arpOctaves ? 0 : s.arpOctave + 1;
}

// Moves the arpeggio on by one step and answers the index of the note to play and the octave
// it plays in. The octave is the one in force before the step moved it on, so "up" over two
// octaves plays the whole chord before it climbs.
void chooseNote (PerformState& s, int m, int& index, int& octave) noexcept
{
    const int u = std::max (m, 1);
    if (s.arpOctave >= s.arpOctaves || s.arpOctave < 0)
        s.arpOctave = 0; // the octave range shrank under the running arpeggio
    octave = s.arpOctave;

    switch (s.arpMode)
    {
        case PerformState::arpUp:
        case PerformState::arpAsPlayed:
        case PerformState::arpDown:
        {
            const int position = ((s.arpIndex % u) + u) % u;
            index = s.arpMode == PerformState::arpDown ? m - 1 - position : position;
            // At least m, not exactly m: keys may have been released since the index grew.
            if (++s.arpIndex >= m)
            {
                s.arpIndex = 0;
                advanceOctave (s);
            }
            break;
        }

        case PerformState::arpUpDown:
            index = s.arpIndex;
            s.arpIndex += s.arpDirection;
            if (s.arpIndex >= m)
            {
                s.arpDirection = -1;
                s.arpIndex = std::max (m - 2, 0);
                advanceOctave (s);
            }
            else if (s.arpIndex < 0)
            {
                s.arpDirection = 1;
                s.arpIndex = std::min (1, m - 1);
            }
            break;

        case PerformState::arpRandom:
            index = s.random.nextInt (u);
            if (s.random.nextInt (u * s.arpOctaves) < s.arpOctaves)
                s.arpOctave = s.random.nextInt (s.arpOctaves);
            octave = s.arpOctave;
            break;

        default:
            index = 0;
            break;
    }
    index = std::clamp (index, 0, std::max (m - 1, 0));
}

int gateLengthSamples (float gate, double stepSamples) noexcept
{
    const double length = std::floor (static_cast<double> (gate) * stepSamples);
    return static_cast<int> (std::clamp (length, 1.0, static_cast<double> (std::numeric_limits<int>::max() / 2)));
}
} // namespace

void runArpeggiatorBlock (PerformState& s, PerformEventWriter& out, int n, const HeldNote* held, int count) noexcept
{
    if (count > 0 && held != nullptr)
    {
        if (! s.running)
        {
            // The first note sounds at the start of this block.
            s.running = true;
            s.stepIndex = -1;
            s.samplesToNextStep = 0.0;
            s.arpIndex = 0;
            s.arpDirection = 1;
            s.arpOctave = 0;
            s.arpSwingPhase = 0;
        }
        runArpeggiator (s, out, n, held, count);
    }
    else if (s.running)
    {
        out.stopSoundingNote (s, 0);
        s.running = false;
    }

    // The note-off still pending after the block's last step.
    if (s.gateCountdown >= 0 && s.soundingNote >= 0)
    {
        if (s.gateCountdown >= n)
            s.gateCountdown -= n; // due at or after the next block's first sample
        else
            out.stopSoundingNote (s, s.gateCountdown);
    }
    else
    {
        s.gateCountdown = -1;
    }
}

void runArpeggiator (PerformState& s, PerformEventWriter& out, int n, const HeldNote* held, int count) noexcept
{
    const double stepSamples = syncStepSamples (s.arpDivision, s.sampleRate, s.bpm);
    if (! (stepSamples >= 1.0) || count < 1 || held == nullptr)
        return;

    const auto arp = collectNotes (held, count, s.arpMode);
    const int gateLength = gateLengthSamples (s.arpGate, stepSamples);
    const double onBeatGap = stepSamples * (1.0 + s.arpSwing * 0.5);
    const double offBeatGap = stepSamples * (1.0 - s.arpSwing * 0.5);

    walkDueSteps (s.samplesToNextStep, n, [&] (int offset) -> std::optional<double>
    {
        // A gate that ends before this step ends its note at its own sample, whatever the
        // block size, so every note lasts its gate.
        if (s.gateCountdown >= 0 && s.gateCountdown <= offset)
            out.stopSoundingNote (s, s.gateCountdown);

        int index = 0, octave = 0;
        chooseNote (s, arp.count, index, octave);
        const auto& chosen = arp.notes[index];
        const int note = quantiseToScale (chosen.note + 12 * octave, s.keyRoot, s.scaleMask);
        out.startNote (s, offset, note, std::clamp (chosen.velocity, 0.05f, 1.0f));
        s.gateCountdown = static_cast<int> (std::min (static_cast<long long> (offset) + gateLength,
                                                      static_cast<long long> (std::numeric_limits<int>::max())));

        // Swing delays every second step and shortens the one after, so each pair of steps
        // keeps its length and the arpeggio stays on the beat.
        const double gap = s.arpSwingPhase == 0 ? onBeatGap : offBeatGap;
        s.arpSwingPhase ^= 1;
        return gap;
    });
}
} // namespace quarlow
