/*
 * Drives the arpeggiator through a harness that plays it without audio: a test sets the
 * parameters, presses keys, runs a number of samples in blocks of a chosen size and then compares
 * the collected note events. The checks cover which notes come, when they start, how long they
 * last and how loud they are, and what ends or restarts the pattern. Times are exact sample
 * counts, so expectations are compared without tolerance. Events pile up in the harness across
 * runs, which is why tests that look only at the part after a change clear them first.
 */
#include "PerformHarness.h"

#include <set>

using namespace quarlow;
using quarlow::test::PerformHarness;

namespace
{
constexpr long long sixteenth = 6000; // 1/16 at 48 kHz and 120 BPM

// Runs for count sixteenths, so it relies on the parameters using that division. The min keeps
// resize from padding a short result with zeros: too few notes then show up as a wrong size, not
// as false notes. On a harness that has already run, clear its events first.
std::vector<int> firstNotes (PerformHarness& h, size_t count)
{
    h.run (static_cast<long long> (count) * sixteenth, 4096);
    auto notes = h.onNotes();
    notes.resize (std::min (notes.size(), count));
    return notes;
}
} // namespace

TEST (Arpeggiator, ModesWalkTheChordInTheirOrder)
{
    struct Row
    {
        const char* name;
        int mode, octaves;
        std::vector<int> pressed;
        std::vector<int> expected;
    };
    // The chord is sorted except in mode 4, which keeps the order of pressing. Going down still
    // climbs the octaves: 67 64 60, then 79 76 72. Up-down plays its end notes once per turn, 60
    // 64 67 64, and changes octave just after the top note, so with two octaves 60 64 67 is
    // followed by 76 72 76 79 and then 64 60 64 67. An unknown mode repeats the lowest key, 60,
    // even though 64 was pressed first.
    const Row rows[] = {
        { "up 1", 0, 1, { 64, 60, 67 }, { 60, 64, 67, 60, 64, 67 } },
        { "up 2", 0, 2, { 60, 64, 67 }, { 60, 64, 67, 72, 76, 79, 60, 64, 67 } },
        { "up 3", 0, 3, { 60, 64, 67 }, { 60, 64, 67, 72, 76, 79, 84, 88, 91, 60 } },
        { "up 4 single", 0, 4, { 48 }, { 48, 60, 72, 84, 48, 60 } },
        { "down 1", 1, 1, { 60, 64, 67 }, { 67, 64, 60, 67, 64, 60 } },
        { "down 2", 1, 2, { 60, 64, 67 }, { 67, 64, 60, 79, 76, 72, 67 } },
        { "up-down 1", 2, 1, { 60, 64, 67 }, { 60, 64, 67, 64, 60, 64, 67, 64, 60 } },
        { "up-down 2", 2, 2, { 60, 64, 67 }, { 60, 64, 67, 76, 72, 76, 79, 64, 60, 64, 67 } },
        { "up-down pair", 2, 1, { 62, 60 }, { 60, 62, 60, 62, 60 } },
        { "up-down single", 2, 1, { 60 }, { 60, 60, 60 } },
        { "as played 1", 4, 1, { 67, 60, 64 }, { 67, 60, 64, 67, 60, 64 } },
        { "as played 2", 4, 2, { 67, 60, 64 }, { 67, 60, 64, 79, 72, 76, 67 } },
        { "unknown mode", 9, 1, { 64, 60 }, { 60, 60, 60 } },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::arpParams (row.mode, row.octaves);
        for (int note : row.pressed)
            h.press (note);
        EXPECT_EQ (firstNotes (h, row.expected.size()), row.expected) << row.name;
    }
}

TEST (Arpeggiator, RandomStaysInsideTheChordAndOctavesAndReachesAllOfThem)
{
    PerformHarness h;
    h.params = test::arpParams (3, 2);
    for (int note : { 60, 64, 67 })
        h.press (note);
    const auto notes = firstNotes (h, 400);
    ASSERT_EQ (notes.size(), 400u);
    const std::set<int> allowed { 60, 64, 67, 72, 76, 79 };
    const std::set<int> played (notes.begin(), notes.end());
    // Comparing the sets checks both directions: no note outside the six allowed, and none of the
    // six left out over 400 draws.
    EXPECT_EQ (played, allowed);
}

// The random order starts from the same draw in every instance and after everything that makes
// the runtime idle, so that a render from a reset repeats, in this run and the next.
TEST (Arpeggiator, RandomOrderRepeatsFromEveryReset)
{
    const auto start = [] (PerformHarness& h)
    {
        h.params = test::arpParams (3, 3);
        for (int note : { 57, 60, 64, 67 })
            h.press (note);
    };
    // Four keys over three octaves give twelve different notes, so 48 equal draws in a row cannot
    // plausibly be a coincidence.
    constexpr size_t count = 48;
    PerformHarness first;
    start (first);
    const auto reference = firstNotes (first, count);
    ASSERT_EQ (reference.size(), count);

    PerformHarness another;
    start (another);
    EXPECT_EQ (firstNotes (another, count), reference) << "another instance";

    struct Row
    {
        const char* name;
        void (*reset) (PerformHarness&);
    };
    // The keys are not pressed again after any of these, so the held chord has to survive the
    // reset while the random order starts over.
    const Row rows[] = {
        { "runtime reset", [] (PerformHarness& h) { resetPerformRuntime (h.s()); } },
        { "prepare", [] (PerformHarness& h) { preparePerformState (h.s(), 48000.0); } },
        { "mode off and back", [] (PerformHarness& h)
          {
              h.params.performMode = 0.0f;
              // The mode is read while a block is processed; without this block the runtime would
              // never see the change, and setting it back would reset nothing.
              h.block (256);
              h.params.performMode = 2.0f;
          } },
        { "sequencer and back", [] (PerformHarness& h)
          {
              h.params.performMode = 1.0f;
              h.block (256);
              h.params.performMode = 2.0f;
          } },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        start (h);
        h.run (37 * sixteenth + 123, 4096); // well into the sequence, mid-step
        row.reset (h);
        h.events.clear();
        EXPECT_EQ (firstNotes (h, count), reference) << row.name;
    }
}

TEST (Arpeggiator, KeepsWalkingWhenKeysAreReleasedMidCycle)
{
    // Four keys, then the top two are released while the index stands past the new count.
    struct Row
    {
        const char* name;
        int mode, octaves;
        std::set<int> expectedAfterRelease;
    };
    const Row rows[] = {
        { "up-down turns at the new top", 2, 1, { 60, 64 } },
        { "up still climbs the octaves", 0, 2, { 60, 64, 72, 76 } },
        { "down still climbs the octaves", 1, 2, { 60, 64, 72, 76 } },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::arpParams (row.mode, row.octaves);
        for (int note : { 60, 64, 67, 72 })
            h.press (note);
        // Notes start at 0, 6000 and 12000, and the run stops at 17000, before the fourth at
        // 18000. Blocks of one sample make it stop exactly there.
        h.run (3 * sixteenth - 1000, 1); // three notes: the index stands at 3
        h.release (67);
        h.release (72);
        // Drops the notes played before the release, since 67 was among them in some modes and
        // would spoil the set.
        h.events.clear();
        h.run (12 * sixteenth, 4096);
        const auto notes = h.onNotes();
        const std::set<int> played (notes.begin(), notes.end());
        EXPECT_EQ (played, row.expectedAfterRelease) << row.name;
    }
}

TEST (Arpeggiator, OnlyTheSixteenKeysPressedFirstTakePart)
{
    PerformHarness h;
    h.params = test::arpParams (0, 1);
    // The first sixteen keys are 70 down to 55; 54 to 51 come too late. Going up therefore starts
    // at 55, and the seventeenth note wraps back to it.
    for (int note = 70; note >= 51; --note) // twenty keys, highest first
        h.press (note);
    const auto notes = firstNotes (h, 17);
    std::vector<int> expected;
    for (int note = 55; note <= 70; ++note)
        expected.push_back (note);
    expected.push_back (55);
    EXPECT_EQ (notes, expected);
}

TEST (Arpeggiator, VelocityFollowsTheKeyWithinLimits)
{
    struct Row
    {
        float keyVelocity, expected;
    };
    // Key velocity is clamped to 0.05 at the bottom, so a held key is never silent, and to 1 at
    // the top.
    for (const auto row : { Row { 0.0f, 0.05f }, Row { 0.01f, 0.05f }, Row { 0.6f, 0.6f }, Row { 1.0f, 1.0f },
                            Row { 1.7f, 1.0f } })
    {
        PerformHarness h;
        h.params = test::arpParams (0, 1);
        h.press (60, row.keyVelocity);
        h.run (2 * sixteenth, 512);
        for (const auto& e : h.events)
            EXPECT_FLOAT_EQ (e.velocity, e.isOn() ? row.expected : 0.0f) << e;
    }
}

TEST (Arpeggiator, GateSetsEachNoteLengthWhereverItFallsInTheBlock)
{
    struct Row
    {
        float gate;
        int division;
        int blockSize;
        long long expectedLength;
    };
    // The length is the gate times the step: 0.5 of 6000 is 3000, 0.25 of a 24000-sample beat is
    // 6000, and 0.5 of 4000 is 2000 for division 5. Blocks of 3000 put the first note's end on the
    // first sample of a block, blocks of 2999 one sample later.
    const Row rows[] = {
        { 0.5f, 4, 4096, 3000 }, { 0.5f, 4, 1, 3000 }, { 0.5f, 4, 3000, 3000 }, { 0.5f, 4, 2999, 3000 },
        { 0.05f, 4, 256, 300 },  { 1.0f, 4, 4096, 6000 }, { 0.25f, 0, 1024, 6000 }, { 0.5f, 6, 4096, 1500 },
        { 0.5f, 5, 64, 2000 },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::arpParams (0, 1, row.division, row.gate);
        h.press (60);
        h.press (67);
        h.run (48000 * 4, row.blockSize);
        const auto lengths = h.noteLengths();
        ASSERT_GT (lengths.size(), 5u);
        for (const auto length : lengths)
            EXPECT_EQ (length, row.expectedLength) << "gate " << row.gate << " block " << row.blockSize;
    }
}

TEST (Arpeggiator, SwingDelaysEveryOtherStepAndKeepsTheBeat)
{
    struct Row
    {
        float swing;
        long long longGap, shortGap;
    };
    // Swing delays the second step of each pair by that share of half a step: at 0.5, 6000 + 1500
    // = 7500, leaving 4500 of the pair's 12000.
    for (const auto row : { Row { 0.0f, 6000, 6000 }, Row { 0.5f, 7500, 4500 }, Row { 0.75f, 8250, 3750 } })
    {
        PerformHarness h;
        h.params = test::arpParams (0, 1, 4, 0.5f, row.swing);
        for (int note : { 60, 63, 67 }) // an odd count, so swing cannot lean on the chord position
            h.press (note);
        h.run (48000 * 4, 4096);
        const auto times = h.onTimes();
        ASSERT_GE (times.size(), 30u);
        for (size_t i = 0; i + 1 < times.size(); ++i)
            EXPECT_EQ (times[i + 1] - times[i], i % 2 == 0 ? row.longGap : row.shortGap) << "swing " << row.swing << " note " << i;
        for (size_t i = 0; i < times.size(); i += 2)
            EXPECT_EQ (times[i], static_cast<long long> (i) * 6000) << "on-beat note " << i << " left the grid";
    }
}

TEST (Arpeggiator, AGateLongerThanASwungStepEndsAtTheNextNote)
{
    PerformHarness h;
    h.params = test::arpParams (0, 1, 4, 1.0f, 0.75f);
    h.press (60);
    h.press (64);
    h.run (48000, 4096);
    const auto lengths = h.noteLengths();
    ASSERT_GT (lengths.size(), 4u);
    // Full gate asks for 6000 samples. After an on-beat note the next start is 8250 away, so it
    // gets them all; after a delayed one it is only 3750 away, and the new note cuts it short.
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_EQ (lengths[i], i % 2 == 0 ? 6000 : 3750) << i;
}

TEST (Arpeggiator, RunsExactlyWhileKeysAreHeld)
{
    PerformHarness h;
    h.params = test::arpParams (0, 1, 4, 1.0f);
    h.params.holdReleaseMode = 2.0f; // ignored by the arpeggiator
    h.press (60);
    // Shorter than one step, so the first note is still sounding when the key is let go and its
    // end cannot come from the gate.
    h.run (4096, 4096);
    ASSERT_EQ (h.events.size(), 1u);
    EXPECT_TRUE (h.events[0].isOn());
    EXPECT_EQ (h.events[0].sample, 0);
    EXPECT_EQ (h.s().currentNote.load(), 60);

    h.releaseAll();
    const auto produced = h.block (512);
    ASSERT_EQ (produced.size(), 1u);
    EXPECT_EQ (produced[0].kind, PerformEvent::noteOff);
    EXPECT_EQ (produced[0].sampleOffset, 0);
    EXPECT_EQ (h.s().currentNote.load(), -1);
    EXPECT_TRUE (h.block (48000).empty());
}

TEST (Arpeggiator, ModeChangeToOffEndsTheSoundingNoteAtTheBlockStart)
{
    PerformHarness h;
    // Division 0 at full gate holds the note for 24000 samples, and the key stays down, so after
    // 1000 samples only the mode change can end it.
    h.params = test::arpParams (0, 1, 0, 1.0f);
    h.press (60);
    h.run (1000, 1000);
    h.params.performMode = 0.0f;
    const auto produced = h.block (256);
    ASSERT_EQ (produced.size(), 1u);
    EXPECT_EQ (produced[0].kind, PerformEvent::noteOff);
    EXPECT_EQ (produced[0].note, 60);
    EXPECT_EQ (produced[0].sampleOffset, 0);
    EXPECT_EQ (h.s().currentNote.load(), -1);
    EXPECT_EQ (h.s().currentStep.load(), -1);
}

TEST (Arpeggiator, NotesFoldIntoTheScale)
{
    PerformHarness h;
    h.params = test::arpParams (0, 2);
    h.params.keyScale = 1.0f; // major
    h.params.keyRoot = 0.0f;
    for (int note : { 61, 66 })
        h.press (note);
    // Both keys lie halfway between two scale notes and go to the lower one: 61 to 60, 66 to 65.
    // The second octave repeats them 12 higher.
    EXPECT_EQ (firstNotes (h, 4), (std::vector<int> { 60, 65, 72, 77 }));
}
