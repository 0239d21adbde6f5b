/*
 * Simulates a host around the performance generator so that tests can press keys, move the
 * transport and read back what was played. Every run is cut into calls of block(), which feeds the
 * current settings, transport and held keys to the generator, checks the returned list and appends
 * its events to a history in absolute samples. That history is what the query methods read, and
 * the sample clock behind it also gives the transport position. Key, parameter and transport
 * changes take effect with the next block. Two helpers build parameter sets for the arpeggiator
 * and the sequencer.
 */
#pragma once

#include "processor/perform/HeldNote.h"
#include "processor/perform/PatternAccess.h"
#include "processor/perform/PerformanceGenerator.h"
#include "processor/perform/PerformEvent.h"
#include "processor/perform/PerformParameters.h"
#include "processor/perform/PerformState.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace quarlow::test
{
// A generated event at its absolute sample since the harness started.
struct TimedEvent
{
    long long sample = 0;
    int kind = 0;
    int note = 0;
    float velocity = 0.0f;

    bool isOn() const { return kind == PerformEvent::noteOn; }
    // Velocities are compared exactly, so two runs count as equal only when they match bit for bit
    // in timing and level, with no tolerance.
    bool operator== (const TimedEvent& o) const
    {
        return sample == o.sample && kind == o.kind && note == o.note && velocity == o.velocity;
    }
};

// Lets GoogleTest print readable events when a comparison fails; it has to sit in the type's
// namespace to be found.
inline std::ostream& operator<< (std::ostream& os, const TimedEvent& e)
{
    return os << (e.isOn() ? "on " : "off ") << e.note << " @" << e.sample << " v" << e.velocity;
}

// Drives the performance layer the way processBlock does: per block the parameters, then the
// transport, then the generator over the held-note stack. Keys change only between runs, so
// runs of equal total length see the same key changes whatever block size they use.
class PerformHarness
{
public:
    explicit PerformHarness (double sampleRate = 48000.0) : rate (sampleRate)
    {
        preparePerformState (state, sampleRate);
    }

    PerformState& s() { return state; }

    PerformParameterValues params;
    double bpm = 120.0;
    std::vector<TimedEvent> events;
    long long now = 0;
    // The fullest list so far, which tells a test whether the event limit was reached.
    int largestBlockCount = 0;

    // Releasing first keeps each note in the stack once and moves a repeated key to the top with
    // its new velocity. With MIDI notes 0 to 127 the 128 entries therefore suffice.
    void press (int note, float velocity = 1.0f)
    {
        release (note);
        held[heldCount++] = { note, velocity };
    }

    // Keeps the order of the remaining keys: releasing 53 from 50, 53, 57 leaves 50, 57. A note
    // that isn't held changes nothing.
    void release (int note)
    {
        const auto end = std::remove_if (held, held + heldCount, [note] (const HeldNote& h) { return h.note == note; });
        heldCount = static_cast<int> (end - held);
    }

    void releaseAll() { heldCount = 0; }

    // Host transport: playing from the given quarter-note position at the current sample.
    void startTransport (double ppq)
    {
        playing = true;
        ppqAtStart = ppq;
        startSample = now;
    }

    // Freezes the position reached, which later blocks report until the transport starts again.
    void stopTransport()
    {
        stoppedPpq = currentPpq();
        playing = false;
    }

    // Steps beyond the given notes keep their content but fall outside the new length.
    void setPattern (std::initializer_list<int> notes)
    {
        int i = 0;
        for (const int note : notes)
            setPatternStep (state, i++, note, false, false, 0.72f);
        setPatternLength (state, static_cast<int> (notes.size()));
    }

    // Runs the given number of samples in blocks of the given sizes, cycling through them.
    void run (long long samples, std::initializer_list<int> blockSizes)
    {
        // The list must not be empty and its sizes must be positive, or the modulo or the loop
        // below breaks down.
        const std::vector<int> sizes (blockSizes);
        size_t next = 0;
        while (samples > 0)
        {
            // The last block shrinks to fit: 10000 samples in blocks of 4096 run as 4096, 4096,
            // 1808.
            const int n = static_cast<int> (std::min<long long> (samples, sizes[next]));
            next = (next + 1) % sizes.size();
            block (n);
            samples -= n;
        }
    }

    void run (long long samples, int blockSize) { run (samples, { blockSize }); }

    // One block; answers the events it produced (block-relative offsets).
    std::vector<PerformEvent> block (int n)
    {
        updatePerformParameters (state, params);
        setPerformTransport (state, bpm, playing ? currentPpq() : stoppedPpq, playing);

        PerformEventBlock list {};
        const int count = generatePerformEvents (state, n, held, heldCount, list);
        EXPECT_GE (count, 0);
        EXPECT_LE (count, maxPerformEventsPerBlock);
        largestBlockCount = std::max (largestBlockCount, count);

        // Only the first count entries belong to this block.
        std::vector<PerformEvent> produced (list.begin(), list.begin() + count);
        int previousOffset = 0;
        for (const auto& e : produced)
        {
            // Equal offsets are allowed, as one note may end on the sample where the next starts.
            EXPECT_GE (e.sampleOffset, previousOffset) << "events out of order";
            EXPECT_LT (e.sampleOffset, n) << "event outside the block";
            previousOffset = e.sampleOffset;
            events.push_back ({ now + e.sampleOffset, e.kind, e.note, e.velocity });
        }
        // Advances only after the events are stamped, since their offsets count from the block's
        // first sample.
        now += n;
        return produced;
    }

    // Like the queries below, covers everything since the harness began or the test last cleared
    // the events.
    std::vector<int> onNotes() const
    {
        std::vector<int> notes;
        for (const auto& e : events)
            if (e.isOn())
                notes.push_back (e.note);
        return notes;
    }

    std::vector<long long> onTimes() const
    {
        std::vector<long long> times;
        for (const auto& e : events)
            if (e.isOn())
                times.push_back (e.sample);
        return times;
    }

    std::vector<TimedEvent> onEvents() const
    {
        std::vector<TimedEvent> ons;
        for (const auto& e : events)
            if (e.isOn())
                ons.push_back (e);
        return ons;
    }

    // Length of each note: from its note-on to the next note-off.
    std::vector<long long> noteLengths() const
    {
        std::vector<long long> lengths;
        // -1 while no note is open. A second note-on before an off restarts the measurement, so on
        // at 0, on at 100, off at 150 gives just 50; a note still open at the end is left out.
        long long onAt = -1;
        for (const auto& e : events)
        {
            if (e.isOn())
                onAt = e.sample;
            else if (onAt >= 0)
            {
                lengths.push_back (e.sample - onAt);
                onAt = -1;
            }
        }
        return lengths;
    }

    double samplesPerBeat() const { return rate * 60.0 / bpm; }

private:
    // Derived from the start point instead of summed per block, so the block size adds no rounding
    // drift. At 120 BPM and 48 kHz, 12000 samples after a start at 2.5 the position is 3.0.
    // Changing bpm while playing would rescale the whole span since the start.
    double currentPpq() const { return ppqAtStart + static_cast<double> (now - startSample) / samplesPerBeat(); }

    double rate;
    PerformState state;
    HeldNote held[128] {};
    int heldCount = 0;
    bool playing = false;
    double ppqAtStart = 0.0;
    double stoppedPpq = -1.0;
    long long startSample = 0;
};

// Fields not set here keep the defaults of PerformParameterValues, as in the sequencer helper
// below.
inline PerformParameterValues arpParams (int mode, int octaves, int division = 4, float gate = 0.5f, float swing = 0.0f)
{
    PerformParameterValues p;
    p.performMode = 2.0f;
    p.arpMode = static_cast<float> (mode);
    p.arpOctaves = static_cast<float> (octaves);
    p.arpRate = static_cast<float> (division);
    p.arpGate = gate;
    p.arpSwing = swing;
    return p;
}

inline PerformParameterValues sequencerParams (int holdRelease = 0, bool retrigger = false, int division = 4)
{
    PerformParameterValues p;
    p.performMode = 1.0f;
    p.holdReleaseMode = static_cast<float> (holdRelease);
    p.seqRetrigger = retrigger ? 1.0f : 0.0f;
    p.patternSyncDiv = static_cast<float> (division);
    return p;
}
} // namespace quarlow::test
