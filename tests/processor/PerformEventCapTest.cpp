/*
 * Pushes the performance generator to tempos where a block asks for more events than its list can
 * hold, and checks what a voice fed only from those lists ends up playing. The voice carries its
 * note from block to block, so a lost note-off would show as a note the generator no longer
 * believes in. Further tests cover steps too short to play and a long run over changing settings
 * that must not touch the heap.
 */
#include "PerformHarness.h"
#include "support/AllocationGuard.h"

#include <memory>

using namespace quarlow;
using quarlow::test::PerformHarness;

namespace
{
// A monophonic voice driven only by the events that made it into the lists, as the engine is.
struct VoiceTracker
{
    // The sounding note, or -1 for silence.
    int note = -1;

    // The last event decides the note, and any note-off silences the voice whatever note it names.
    // An empty list leaves the note of the block before.
    void apply (const std::vector<PerformEvent>& events)
    {
        for (const auto& e : events)
            note = e.kind == PerformEvent::noteOn ? e.note : -1;
    }
};
} // namespace

TEST (PerformEventCap, AFullListNeverLeavesANoteHanging)
{
    struct Row
    {
        const char* name;
        int mode;       // 1 sequencer, 2 arpeggiator
        double bpm;
        int division;
        float gate;
        int blockSize;
    };
    // At 48 kHz and 20000 BPM a beat lasts 144 samples and a 1/32 lasts 18, so 4096 samples span
    // about 227 steps, each wanting an on and an off.
    const Row rows[] = {
        { "arp 20000 BPM 1/32 gate 0.5", 2, 20000, 6, 0.5f, 4096 },
        { "arp 20000 BPM 1/32 gate 0.5, odd blocks", 2, 20000, 6, 0.5f, 4095 },
        { "arp 9000 BPM 1/16t gate 0.3", 2, 9000, 5, 0.3f, 8192 },
        { "arp 300000 BPM 1/32 gate 0.05", 2, 300000, 6, 0.05f, 4096 },
        { "arp 40000 BPM 1/8 gate 1", 2, 40000, 2, 1.0f, 2048 },
        { "sequencer 20000 BPM 1/32", 1, 20000, 6, 0.5f, 4096 },
        { "sequencer 150000 BPM 1/32", 1, 150000, 6, 0.5f, 4096 },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.bpm = row.bpm;
        h.params = row.mode == 2 ? test::arpParams (0, 3, row.division, row.gate) : test::sequencerParams (0, false, row.division);
        for (int i = 0; i < 16; ++i)
            setPatternStep (h.s(), i, i % 5 == 4 ? -1 : 40 + i, false, false, 0.72f);
        for (int note : { 50, 53, 57 })
            h.press (note);

        VoiceTracker voice;
        for (int b = 0; b < 40; ++b)
        {
            voice.apply (h.block (row.blockSize));
            // Whatever the voice plays is what the generator believes sounds; when it believes
            // nothing sounds, the voice is silent.
            EXPECT_TRUE (voice.note == -1 || voice.note == h.s().soundingNote) << row.name << " block " << b;
        }
        // Without this a row could pass without reaching the limit, and would prove nothing about
        // it.
        EXPECT_EQ (h.largestBlockCount, maxPerformEventsPerBlock) << row.name << ": the list should have filled";

        h.releaseAll();
        voice.apply (h.block (row.blockSize));
        EXPECT_EQ (voice.note, -1) << row.name << ": stuck note after release";
    }
}

TEST (PerformEventCap, StepsShorterThanASampleProduceNothing)
{
    PerformHarness h;
    h.bpm = 1.0e6; // 1/32 lasts 0.36 samples
    h.params = test::arpParams (0, 1, 6);
    // The key is held throughout, so the empty result comes from the step length and not from a
    // lack of notes.
    h.press (60);
    h.run (48000, 4096);
    EXPECT_TRUE (h.events.empty());
}

TEST (PerformEventCap, GeneratorAllocatesNothing)
{
    auto state = std::make_unique<PerformState>();
    preparePerformState (*state, 48000.0);
    for (int i = 0; i < maxPatternSteps; ++i)
        setPatternStep (*state, i, 36 + i % 40, i % 3 == 0, i % 5 == 0, 0.8f);
    // Only the first 20 entries get values; the counts passed below stay at 9 or less.
    HeldNote held[128];
    for (int i = 0; i < 20; ++i)
        held[i] = { 40 + i * 3, 0.5f + 0.02f * static_cast<float> (i) };
    PerformEventBlock events {};

    // Created after the state, whose make_unique does allocate.
    quarlow::test::AllocationGuard guard;
    long long total = 0;
    for (int mode = 1; mode <= 2; ++mode)
    {
        for (int arpMode = 0; arpMode <= 4; ++arpMode)
        {
            PerformParameterValues values;
            values.performMode = static_cast<float> (mode);
            values.arpMode = static_cast<float> (arpMode);
            values.arpOctaves = 4.0f;
            values.arpSwing = 0.5f;
            values.keyScale = 11.0f;
            values.holdReleaseMode = static_cast<float> (arpMode % 3);
            values.seqRetrigger = 1.0f;
            for (int b = 0; b < 400; ++b)
            {
                updatePerformParameters (*state, values);
                // Stopped at -1 for 200 blocks, then playing from 0 in jumps of 0.02 quarter
                // notes, whatever the block's length.
                setPerformTransport (*state, 480.0, b >= 200 ? (b - 200) * 0.02 : -1.0, b >= 200);
                // Changes every 50 blocks: 3, 4, 5, 0, 7, 8, 9, 0 keys, so releases and fresh
                // starts are covered too.
                const int count = (b / 50) % 4 == 3 ? 0 : 3 + (b / 50) % 17;
                // Sizes run from 1 to 2048 samples: block 0 has 1, block 55 has 2036, block 56
                // wraps to 25.
                total += generatePerformEvents (*state, 1 + (b * 37) % 2048, held, count, events);
            }
        }
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_GT (total, 1000);
}
