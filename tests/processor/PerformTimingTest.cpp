#include "PerformHarness.h"
#include "processor/perform/SyncDivision.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace quarlow;
using quarlow::test::PerformHarness;
using quarlow::test::TimedEvent;

TEST (PerformTiming, StepLengthFollowsDivisionRateAndTempo)
{
    struct Row
    {
        int division;
        double sampleRate, bpm, expected;
    };
    const Row rows[] = {
        { 0, 48000, 120, 24000 }, { 1, 48000, 120, 16000 }, { 2, 48000, 120, 12000 }, { 3, 48000, 120, 8000 },
        { 4, 48000, 120, 6000 },  { 5, 48000, 120, 4000 },  { 6, 48000, 120, 3000 },  { 7, 48000, 120, 6000 },
        { -1, 48000, 120, 6000 }, { 4, 44100, 90, 7350 },   { 3, 44100, 130, 44100.0 * 60.0 / 130.0 / 3.0 },
        { 5, 96000, 174, 96000.0 * 60.0 / 174.0 / 6.0 },
    };
    for (const auto& row : rows)
    {
        EXPECT_NEAR (syncStepSamples (row.division, row.sampleRate, row.bpm), row.expected, 1e-9) << row.division;
        if (row.division < 0 || row.division > 6)
            continue; // the parameters never reach the table with other indices

        // The sequencer's onsets land on the floor of each exact step position, from its start.
        PerformHarness h (row.sampleRate);
        h.bpm = row.bpm;
        h.params = test::sequencerParams (0, false, row.division);
        h.setPattern ({ 60, 62 });
        h.press (60);
        h.run (static_cast<long long> (row.expected * 40.5), 4096);
        const auto times = h.onTimes();
        ASSERT_EQ (times.size(), 40u) << row.division;
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_NEAR (static_cast<double> (times[k]), std::floor (row.expected * static_cast<double> (k + 1)), 1.0)
                << "division " << row.division << " step " << k;
    }
}

TEST (PerformTiming, TempoBelowTwentyIsTakenAsTwenty)
{
    PerformHarness h;
    h.bpm = 10.0;
    h.params = test::arpParams (0, 1, 0); // quarter notes: 144000 samples at 20 BPM
    h.press (60);
    h.run (144001, 4096);
    EXPECT_EQ (h.onTimes(), (std::vector<long long> { 0, 144000 }));
}

namespace
{
// A performance lasting 8 bars at 120 BPM (768000 samples at 48 kHz). Keys and settings change
// only at multiples of 4096 samples (chunks), where every block size has a block boundary.
constexpr long long performanceLength = 768000;
constexpr long long chunk = 4096;

// A change made when the performance reaches the given chunk.
struct Cue
{
    int atChunk;
    std::function<void (PerformHarness&)> change;
};

struct Scenario
{
    const char* name;
    std::vector<Cue> cues; // in time order; the first one, at chunk 0, sets the performance up
};

void setTiesAndAccents (PerformHarness& h)
{
    const int notes[] = { 48, 48, -1, 55, 58, 58, 60, -1, 51, 51, 51, 63, -1, 48, 67, 70 };
    for (int i = 0; i < 16; ++i)
        setPatternStep (h.s(), i, notes[i], i % 3 == 1, i % 4 == 0, 0.4f + 0.03f * static_cast<float> (i));
    setPatternLength (h.s(), 16);
}

const Scenario scenarios[] = {
    { "arp up 2 oct, gate, swing",
      { { 0,
          [] (PerformHarness& h) {
              h.params = test::arpParams (0, 2, 4, 0.43f, 0.37f);
              h.press (60, 0.8f);
              h.press (64, 0.6f);
              h.press (67, 0.9f);
          } },
        { 60, [] (PerformHarness& h) { h.press (70, 0.5f); } },
        { 110, [] (PerformHarness& h) { h.release (60); } },
        { 150, [] (PerformHarness& h) { h.releaseAll(); } },
        { 158, [] (PerformHarness& h) { h.press (62); } } } },
    { "arp up-down triplets, full gate, key changes",
      { { 0,
          [] (PerformHarness& h) {
              h.params = test::arpParams (2, 3, 5, 1.0f, 0.0f);
              for (int note : { 48, 51, 55, 58 })
                  h.press (note);
          } },
        { 77,
          [] (PerformHarness& h) {
              h.release (55);
              h.release (58);
          } },
        { 110,
          [] (PerformHarness& h) {
              h.params.arpRate = 6.0f;
              h.params.arpGate = 0.05f;
          } } } },
    { "arp random, seeded",
      { { 0,
          [] (PerformHarness& h) {
              h.params = test::arpParams (3, 4, 6, 0.7f, 0.75f);
              h.s().random.setSeed (99);
              for (int note : { 40, 47, 52 })
                  h.press (note);
          } } } },
    { "sequencer, ties, accents, rests, scale, retrigger",
      { { 0,
          [] (PerformHarness& h) {
              setTiesAndAccents (h);
              h.params = test::sequencerParams (0, true, 4);
              h.params.keyScale = 2.0f;
              h.params.keyRoot = 9.0f;
              h.press (60);
          } },
        { 41, [] (PerformHarness& h) { h.press (63); } },
        { 98, [] (PerformHarness& h) { h.releaseAll(); } },
        { 101, [] (PerformHarness& h) { h.press (57); } } } },
    { "sequencer finish loop in triplets",
      { { 0,
          [] (PerformHarness& h) {
              setTiesAndAccents (h);
              setPatternLength (h.s(), 13);
              h.params = test::sequencerParams (1, false, 3);
              h.press (55);
          } },
        { 45, [] (PerformHarness& h) { h.releaseAll(); } },
        { 105, [] (PerformHarness& h) { h.press (60); } } } },
    { "preview loop with host start off the grid, stop and restart",
      { { 0,
          [] (PerformHarness& h) {
              setTiesAndAccents (h);
              h.params = PerformParameterValues {};
              h.params.patternSyncDiv = 5.0f;
              setPreviewLoopEnabled (h.s(), true);
          } },
        { 20, [] (PerformHarness& h) { h.startTransport (7.3); } },
        { 110, [] (PerformHarness& h) { h.stopTransport(); } },
        { 120, [] (PerformHarness& h) { h.startTransport (0.0); } } } },
    { "arp with host start on the beat at 44.1 kHz-like odd tempo",
      { { 0,
          [] (PerformHarness& h) {
              h.bpm = 133.7;
              h.params = test::arpParams (1, 2, 2, 0.61f, 0.2f);
              h.press (50);
              h.press (57);
          } },
        { 10, [] (PerformHarness& h) { h.startTransport (12.0); } } } },
};

// Plays the scenario in the given block sizes (cycled afresh after each cue) and answers every
// event it produced.
std::vector<TimedEvent> perform (const Scenario& scenario, std::initializer_list<int> blocks)
{
    PerformHarness h;
    for (const auto& cue : scenario.cues)
    {
        const long long at = cue.atChunk * chunk;
        EXPECT_GE (at, h.now) << scenario.name << ": cues out of order";
        h.run (at - h.now, blocks);
        cue.change (h);
    }
    h.run (performanceLength - h.now, blocks);
    EXPECT_EQ (h.now, performanceLength) << scenario.name;
    return h.events;
}
} // namespace

TEST (PerformTiming, EventsAreIdenticalForEveryBlockSize)
{
    for (const auto& scenario : scenarios)
    {
        const auto reference = perform (scenario, { 4096 });
        ASSERT_GT (reference.size(), 40u) << scenario.name;
        EXPECT_EQ (perform (scenario, { 1 }), reference) << scenario.name << ", block size 1";
        EXPECT_EQ (perform (scenario, { 64 }), reference) << scenario.name << ", block size 64";
        EXPECT_EQ (perform (scenario, { 256 }), reference) << scenario.name << ", block size 256";
        EXPECT_EQ (perform (scenario, { 1, 7, 300, 4096, 33, 1000 }), reference) << scenario.name << ", uneven blocks";
    }
}

TEST (PerformTiming, HostTransportStartLinesTheSequencerUpWithTheBeat)
{
    struct Row
    {
        double ppq;
        int division;
        int expectedStep;      // published in the start block
        long long nextOnsetAt; // samples after the start
        int nextStep;
    };
    const Row rows[] = {
        { 2.5, 0, 2, 12000, 3 },   // half a beat into quarter-note step 2
        { 4.0, 0, 4, 0, 4 },       // on the beat: step 4 sounds at once
        { 17.25, 0, 1, 18000, 2 }, // past the 16-step loop
        { 1.1, 4, 4, 3600, 5 },    // sixteenths
        { 0.0, 4, 0, 0, 0 },       // bar one: step 0 on the downbeat
        { 3.0 - 1e-12, 2, 5, 0, 6 }, // a boundary a hair after the block start
        { 3.0 + 1e-12, 2, 6, 0, 6 }, // a boundary a hair before it counts as on it
        // A pre-roll or count-in starts before bar one: step 0 still falls on bar one.
        { -2.5, 0, 13, 12000, 14 },
        { -4.0, 4, 0, 0, 0 },
        { -1.0, 0, 15, 0, 15 },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = PerformParameterValues {};
        h.params.patternSyncDiv = static_cast<float> (row.division);
        for (int i = 0; i < 16; ++i)
            setPatternStep (h.s(), i, 48 + i, false, false, 0.72f);
        setPreviewLoopEnabled (h.s(), true);
        h.run (4096 * 3, 4096); // running before the host starts
        h.startTransport (row.ppq);
        h.events.clear();
        const long long start = h.now;
        h.block (1024);
        EXPECT_EQ (h.s().currentStep.load(), row.nextOnsetAt == 0 ? row.nextStep : row.expectedStep) << row.ppq;
        h.run (30000, 1024);
        const auto ons = h.onEvents();
        ASSERT_FALSE (ons.empty()) << row.ppq;
        EXPECT_EQ (ons[0].sample - start, row.nextOnsetAt) << "ppq " << row.ppq;
        EXPECT_EQ (ons[0].note - 48, row.nextStep) << "ppq " << row.ppq;
    }
}

TEST (PerformTiming, HostTransportStartLinesTheArpeggiatorUpAndOnlyOnItsStart)
{
    PerformHarness h;
    h.params = test::arpParams (0, 1, 2, 0.5f); // eighths: 12000 samples
    h.press (60);
    h.press (64);
    h.run (5000, 1000);
    h.startTransport (0.6); // 0.2 of an eighth past a boundary
    h.events.clear();
    h.run (30000, 1000);
    auto times = h.onTimes();
    ASSERT_GE (times.size(), 2u);
    EXPECT_EQ (times[0], 5000 + 9600);
    EXPECT_EQ (times[1], 5000 + 9600 + 12000);

    // While the host keeps playing nothing realigns; a stop and a new start does.
    h.stopTransport();
    h.run (2000, 1000);
    h.startTransport (2.25); // half an eighth in
    h.events.clear();
    const long long start = h.now;
    h.run (12000, 1000);
    times = h.onTimes();
    ASSERT_FALSE (times.empty());
    EXPECT_EQ (times[0] - start, 6000);
}

// With swing, the arpeggio's on-beat notes fall on the host's grid and every swung note late by
// the swing, also after a transport start that lines it up with the next step off the beat.
TEST (PerformTiming, HostTransportStartKeepsASwungArpeggioOnTheGrid)
{
    constexpr long long beat = 24000; // 120 BPM at 48 kHz; sixteenths of 6000 samples
    struct Row
    {
        double ppq;
        float swing;
    };
    const Row rows[] = {
        { 0.25, 0.5f },    // on the boundary of an off-beat sixteenth
        { 0.125, 0.5f },   // half into an on-beat sixteenth: the next one is off the beat
        { 1.125, 0.75f },  // the same a beat on, at the widest swing
        { 0.5, 0.75f },    // on an on-beat boundary
        { 0.3, 0.5f },     // inside an off-beat sixteenth: the next one is on the beat
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::arpParams (0, 1, 4, 0.5f, row.swing);
        for (int note : { 60, 63, 67 })
            h.press (note);
        h.run (5000, 512); // arpeggiating before the host starts
        h.startTransport (row.ppq);
        h.events.clear();
        const long long start = h.now;
        h.run (beat * 2, 512);

        const auto swungAt = static_cast<long long> (6000.0 * (1.0 + row.swing * 0.5));
        const auto times = h.onTimes();
        ASSERT_GE (times.size(), 6u) << row.ppq;
        for (const auto t : times)
        {
            // Where the note falls within its pair of sixteenths, counted from the host's bar one.
            const auto inPair = (std::llround (row.ppq * beat) + t - start) % 12000;
            EXPECT_TRUE (inPair == 0 || inPair == swungAt)
                << "ppq " << row.ppq << " swing " << row.swing << ": a note " << inPair << " samples into its pair";
        }
    }
}
