#include "PerformHarness.h"

#include <climits>
#include <cmath>
#include <limits>

using namespace quarlow;
using quarlow::test::PerformHarness;

namespace
{
constexpr long long sixteenth = 6000; // 1/16 at 48 kHz and 120 BPM

// A 16-step pattern of distinct notes 48 + step, so a note names the step that played it.
void setNumberedPattern (PerformHarness& h, int length = 16)
{
    for (int i = 0; i < maxPatternSteps; ++i)
        setPatternStep (h.s(), i, 48 + (i % 64), false, false, 0.72f);
    setPatternLength (h.s(), length);
}

std::vector<int> stepsOf (const std::vector<int>& notes)
{
    std::vector<int> steps;
    for (int note : notes)
        steps.push_back (note - 48);
    return steps;
}

std::vector<int> range (int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back (i);
    return r;
}
} // namespace

TEST (PatternSequencer, FirstStepSoundsOneStepAfterTheKey)
{
    PerformHarness h;
    h.params = test::sequencerParams();
    setNumberedPattern (h);
    h.press (60);
    h.run (4 * sixteenth + 1, 4096);
    EXPECT_EQ (h.onTimes(), (std::vector<long long> { 6000, 12000, 18000, 24000 }));
    EXPECT_EQ (h.onNotes(), (std::vector<int> { 48, 49, 50, 51 }));
    EXPECT_EQ (h.s().currentStep.load(), 3);
    EXPECT_EQ (h.s().currentNote.load(), 51);
}

TEST (PatternSequencer, NewestKeyTransposesFromThePatternRoot)
{
    struct Row
    {
        int key, root, expectedFirst;
    };
    for (const auto row : { Row { 60, 60, 48 }, Row { 65, 60, 53 }, Row { 48, 60, 36 }, Row { 60, 48, 60 },
                            Row { 127, 0, 127 }, Row { 0, 127, 0 } })
    {
        PerformHarness h;
        h.params = test::sequencerParams();
        h.params.patternRoot = static_cast<float> (row.root);
        setNumberedPattern (h);
        h.press (40);
        h.press (row.key);
        h.run (sixteenth + 1, 4096);
        ASSERT_EQ (h.onNotes().size(), 1u);
        EXPECT_EQ (h.onNotes()[0], row.expectedFirst) << "key " << row.key << " root " << row.root;
    }
}

TEST (PatternSequencer, VelocityIsStepTimesKeyWithAccent)
{
    struct Row
    {
        float stepVelocity, keyVelocity;
        bool accent;
        float expected;
    };
    const Row rows[] = {
        { 0.72f, 1.0f, false, 0.72f }, { 0.72f, 1.0f, true, 1.0f },     { 0.72f, 0.5f, false, 0.36f },
        { 0.4f, 1.0f, true, 0.6f },    { 0.0f, 1.0f, false, 0.05f },    { 1.0f, 0.02f, true, 0.05f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f, false, 0.72f },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::sequencerParams();
        setPatternLength (h.s(), 1);
        setPatternStep (h.s(), 0, 60, false, row.accent, 1.0f);
        h.s().steps[0].velocity.store (row.stepVelocity); // as a racing or corrupt write could leave it
        h.press (60, row.keyVelocity);
        h.run (sixteenth + 1, 512);
        ASSERT_EQ (h.onEvents().size(), 1u);
        EXPECT_NEAR (h.onEvents()[0].velocity, row.expected, 1e-6f) << row.stepVelocity << " x " << row.keyVelocity;
    }
}

TEST (PatternSequencer, TiesHoldOnlyTheSameNoteAndRestsEndTheNote)
{
    struct StepDef
    {
        int note;
        bool tie;
    };
    struct Row
    {
        const char* name;
        std::vector<StepDef> steps;
        std::vector<long long> expectedOnTimes;
        std::vector<long long> expectedLengths;
    };
    const Row rows[] = {
        { "tied same note is one long note", { { 60, false }, { 60, true }, { 62, false } }, { 6000, 18000 }, { 12000 } },
        { "tied different note retriggers", { { 60, false }, { 62, true }, { 64, false } }, { 6000, 12000, 18000 }, { 6000, 6000 } },
        { "untied same note retriggers", { { 60, false }, { 60, false }, { 62, false } }, { 6000, 12000, 18000 }, { 6000, 6000 } },
        { "rest ends the note", { { 60, false }, { -1, false }, { 62, false } }, { 6000, 18000 }, { 6000 } },
        { "tie after a rest starts the note", { { -1, false }, { 60, true }, { 60, true } }, { 12000 }, {} },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::sequencerParams();
        for (size_t i = 0; i < row.steps.size(); ++i)
            setPatternStep (h.s(), static_cast<int> (i), row.steps[i].note, row.steps[i].tie, false, 0.72f);
        setPatternLength (h.s(), static_cast<int> (row.steps.size()));
        h.press (60);
        h.run (3 * sixteenth + 1, 1000);
        EXPECT_EQ (h.onTimes(), row.expectedOnTimes) << row.name;
        EXPECT_EQ (h.noteLengths(), row.expectedLengths) << row.name;
    }
}

TEST (PatternSequencer, LoopsOverItsLengthFromOneTo128Steps)
{
    for (const int length : { 1, 2, 5, 16, 64, 127, 128 })
    {
        PerformHarness h;
        h.params = test::sequencerParams (0, false, 6); // 1/32: 3000 samples
        setNumberedPattern (h, length);
        h.press (60);
        h.run ((length + 3) * 3000LL + 1, 4096);
        std::vector<int> expected;
        for (int i = 0; i < length + 3; ++i)
            expected.push_back ((i % length) % 64);
        EXPECT_EQ (stepsOf (h.onNotes()), expected) << "length " << length;
    }
}

TEST (PatternSequencer, KeepsLoopingAcrossTheWrapWhileKeysAreHeld)
{
    PerformHarness h;
    h.params = test::sequencerParams (1); // "finish loop" must not stop a loop that is not finishing
    setNumberedPattern (h, 4);
    h.press (60);
    h.run (12 * sixteenth + 1, 4096);
    EXPECT_EQ (stepsOf (h.onNotes()), (std::vector<int> { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3 }));
    EXPECT_TRUE (h.s().running);
}

TEST (PatternSequencer, HoldReleaseModesDecideWhatHappensWhenKeysGoUp)
{
    struct Row
    {
        const char* name;
        int holdRelease;
        long long releaseAt; // keys go up at this sample
        std::vector<int> expectedSteps;
        int expectedPlayhead;
    };
    const Row rows[] = {
        // Released during step 5 (which started at 36000): "stop" ends it at once.
        { "stop", 0, 38000, range (0, 5), 5 },
        // "finish loop" plays out steps 6 to 15 and stops at the wrap without step 0.
        { "finish loop", 1, 38000, range (0, 15), 15 },
        // Released before the first step: the whole loop still plays once.
        { "finish loop from the start", 1, 2000, range (0, 15), 15 },
        { "latch", 2, 38000, range (0, 15), -2 },
    };
    for (const auto& row : rows)
    {
        PerformHarness h;
        h.params = test::sequencerParams (row.holdRelease);
        setNumberedPattern (h);
        h.press (60);
        h.run (row.releaseAt, 1);
        h.releaseAll();
        h.run (20 * sixteenth, 1);
        auto steps = stepsOf (h.onNotes());
        if (row.holdRelease == 2)
        {
            // Latched: it plays on past the wrap, untransposed (key 60 = root, same notes here).
            ASSERT_GT (steps.size(), 16u) << row.name;
            steps.resize (16);
            EXPECT_TRUE (h.s().running) << row.name;
        }
        else
        {
            EXPECT_FALSE (h.s().running) << row.name;
            EXPECT_EQ (h.s().currentNote.load(), -1) << row.name;
            EXPECT_EQ (h.s().currentStep.load(), row.expectedPlayhead) << row.name;
            ASSERT_FALSE (h.events.empty());
            EXPECT_FALSE (h.events.back().isOn()) << row.name << ": the last note must end";
        }
        EXPECT_EQ (steps, row.expectedSteps) << row.name;
    }
}

TEST (PatternSequencer, FinishLoopEndsAtTheWrapSample)
{
    PerformHarness h;
    h.params = test::sequencerParams (1);
    setNumberedPattern (h);
    h.press (60);
    h.run (38000, 4096);
    h.releaseAll();
    h.run (20 * sixteenth, 4096);
    ASSERT_FALSE (h.events.empty());
    EXPECT_FALSE (h.events.back().isOn());
    EXPECT_EQ (h.events.back().sample, 17 * sixteenth); // where step 0 would have sounded again
}

TEST (PatternSequencer, KeyDuringFinishDoesNotCancelItButRetriggerDoes)
{
    for (const bool retrigger : { false, true })
    {
        PerformHarness h;
        h.params = test::sequencerParams (1, retrigger);
        setNumberedPattern (h);
        h.press (60);
        h.run (38000, 1000);
        h.releaseAll();
        h.run (6000, 1000); // finishing
        h.press (62);
        h.events.clear();
        h.run (sixteenth * 14, 1000);
        const auto steps = stepsOf (h.onNotes());
        if (retrigger)
        {
            // Restarted at step 0 at once, transposed by the new key, and no longer finishing.
            ASSERT_FALSE (steps.empty());
            EXPECT_EQ (h.events.front().sample, 44000);
            EXPECT_EQ (h.onEvents().front().sample, 44000);
            EXPECT_EQ (steps.front(), 2);
            EXPECT_TRUE (h.s().running);
            EXPECT_EQ (h.s().finishCounter, 0);
        }
        else
        {
            // The stop at the wrap stands; the held key starts the pattern afresh a step later.
            const auto times = h.onTimes();
            ASSERT_GE (times.size(), 10u);
            EXPECT_EQ (times.front(), 48000);
            EXPECT_EQ (steps[8], 2 + 15);
            EXPECT_EQ (times[9], 17 * sixteenth + sixteenth) << "restart one step after the stop";
        }
    }
}

TEST (PatternSequencer, RetriggerRestartsAtStepZeroOnANewKey)
{
    for (const bool retrigger : { false, true })
    {
        PerformHarness h;
        h.params = test::sequencerParams (0, retrigger);
        setNumberedPattern (h);
        h.press (60);
        h.run (5 * sixteenth + 100, 4096); // steps 0 to 4 sounded
        h.press (64);
        h.events.clear();
        const auto produced = h.block (512);
        if (retrigger)
        {
            ASSERT_EQ (produced.size(), 2u);
            EXPECT_EQ (produced[0].kind, PerformEvent::noteOff);
            EXPECT_EQ (produced[0].sampleOffset, 0);
            EXPECT_EQ (produced[1].kind, PerformEvent::noteOn);
            EXPECT_EQ (produced[1].sampleOffset, 0);
            EXPECT_EQ (produced[1].note, 48 + 4);
            EXPECT_EQ (h.s().currentStep.load(), 0);
        }
        else
        {
            EXPECT_TRUE (produced.empty());
            EXPECT_EQ (h.s().currentStep.load(), 4);
        }

        // Releasing the newer key is not a new key.
        h.release (64);
        h.events.clear();
        h.run (512, 512);
        for (const auto& e : h.events)
            EXPECT_NE (e.sample, h.now - 512) << "release must not retrigger";
    }
}

// The loop plays the written pattern whatever the playback mode (with the arpeggiator chosen it
// used to play nothing at all, while its buttons and captions said it played): as written without
// keys, transposed by a held key. Stopping it gives the mode back.
TEST (PatternSequencer, PreviewLoopPlaysThePatternInEveryPlaybackMode)
{
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        PerformHarness h;
        h.params = test::arpParams (0, 1);
        h.params.performMode = static_cast<float> (mode);
        setNumberedPattern (h, 4);
        setPreviewLoopEnabled (h.s(), true);
        h.run (4 * sixteenth + 1, 256);
        EXPECT_EQ (stepsOf (h.onNotes()), (std::vector<int> { 0, 1, 2, 3 }));
        for (const auto& e : h.onEvents())
            EXPECT_NEAR (e.velocity, 0.72f * 0.85f, 1e-6f);

        h.press (62);
        h.events.clear();
        h.run (2 * sixteenth, 256);
        EXPECT_EQ (h.onNotes(), (std::vector<int> { 48 + 2, 49 + 2 }));

        setPreviewLoopEnabled (h.s(), false);
        h.events.clear();
        if (mode == 0)
        {
            // With the mode off, switching the preview off ends the sounding note at once.
            const auto produced = h.block (256);
            ASSERT_EQ (produced.size(), 1u);
            EXPECT_EQ (produced[0].kind, PerformEvent::noteOff);
            EXPECT_EQ (produced[0].sampleOffset, 0);
            EXPECT_EQ (h.s().currentStep.load(), -1);
        }
        h.run (2 * sixteenth, 256);
        if (mode == 2) // the held key is arpeggiated again
        {
            EXPECT_EQ (h.onNotes(), (std::vector<int> { 62, 62 }));
        }
        else if (mode == 0)
        {
            EXPECT_TRUE (h.onNotes().empty());
        }
    }
}

// "Latch" keeps a pattern that keys played, not one that only the preview loop played: stopping
// the loop stops that one, in every hold-release mode but "finish loop", which plays it out.
TEST (PatternSequencer, StoppingThePreviewLoopStopsWhatNoKeyLatched)
{
    struct Row
    {
        const char* name;
        int holdRelease;
        bool keyDuringLoop;
        bool playsOn;
    };
    const Row rows[] = {
        { "stop", 0, false, false },
        { "latch, no key", 2, false, false },
        { "latch, a key pressed and released during the loop", 2, true, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PerformHarness h;
        h.params = test::sequencerParams (row.holdRelease);
        setNumberedPattern (h, 4);
        setPreviewLoopEnabled (h.s(), true);
        h.run (4 * sixteenth + 1, 256);
        ASSERT_EQ (stepsOf (h.onNotes()), (std::vector<int> { 0, 1, 2, 3 }));
        if (row.keyDuringLoop)
        {
            h.press (60);
            h.run (sixteenth, 256);
            h.releaseAll();
            h.run (256, 256);
        }

        setPreviewLoopEnabled (h.s(), false);
        h.events.clear();
        h.run (8 * sixteenth, 256);
        EXPECT_EQ (h.s().running, row.playsOn);
        if (row.playsOn)
        {
            EXPECT_FALSE (h.onNotes().empty());
        }
        else
        {
            EXPECT_TRUE (h.onNotes().empty()) << "the stopped loop plays on";
            EXPECT_EQ (h.s().currentNote.load(), -1);
        }
    }
}

// A host starting its transport with no key held and no loop running plays nothing: no pattern
// step may light up, in the sequencer or the arpeggiator.
TEST (PatternSequencer, ATransportStartWithNothingPlayingShowsNoStep)
{
    for (const bool arpeggiator : { false, true })
    {
        SCOPED_TRACE (arpeggiator);
        PerformHarness h;
        h.params = arpeggiator ? test::arpParams (0, 1) : test::sequencerParams();
        setNumberedPattern (h);
        h.run (1024, 256);
        h.startTransport (3.0);
        h.run (4 * sixteenth, 256);
        EXPECT_TRUE (h.events.empty());
        EXPECT_FALSE (h.s().running);
        EXPECT_EQ (h.s().currentStep.load(), -1) << "a step lit while nothing plays";
    }
}

TEST (PatternSequencer, StoredNotesAreLimitedBeforeTransposing)
{
    struct Row
    {
        int stored, key, expected;
    };
    for (const auto row : { Row { INT_MAX, 127, 127 }, Row { 200, 60, 127 }, Row { 200, 0, 67 }, Row { 130, 59, 126 } })
    {
        PerformHarness h;
        h.params = test::sequencerParams();
        setPatternLength (h.s(), 1);
        setPatternStep (h.s(), 0, row.stored, false, false, 0.72f);
        h.press (row.key);
        h.run (sixteenth + 1, 4096);
        ASSERT_EQ (h.onNotes().size(), 1u);
        EXPECT_EQ (h.onNotes()[0], row.expected) << "stored " << row.stored << " key " << row.key;
    }
}

TEST (PatternSequencer, NotesFoldIntoTheScaleOfTheKey)
{
    PerformHarness h;
    h.params = test::sequencerParams();
    h.params.keyScale = 10.0f; // pent minor
    h.params.keyRoot = 2.0f;   // d
    h.setPattern ({ 60, 62, 63, 64 });
    h.press (60);
    h.run (4 * sixteenth + 1, 4096);
    // D pent minor is d f g a c: 63 folds down to 62, 64 up to 65 (one semitone away).
    EXPECT_EQ (h.onNotes(), (std::vector<int> { 60, 62, 62, 65 }));
}

TEST (PatternSequencer, ChangingModeEndsTheNoteAndIdlesTheRuntime)
{
    PerformHarness h;
    h.params = test::sequencerParams();
    setNumberedPattern (h);
    h.press (60);
    h.run (sixteenth + 10, 4096);
    ASSERT_EQ (h.s().currentNote.load(), 48);
    h.params.performMode = 2.0f;
    h.events.clear();
    const auto produced = h.block (64);
    ASSERT_GE (produced.size(), 2u);
    EXPECT_EQ (produced[0].kind, PerformEvent::noteOff);
    EXPECT_EQ (produced[0].note, 48);
    EXPECT_EQ (produced[0].sampleOffset, 0);
    EXPECT_EQ (produced[1].kind, PerformEvent::noteOn); // the arpeggiator starts at once
    EXPECT_EQ (produced[1].note, 60);
}
