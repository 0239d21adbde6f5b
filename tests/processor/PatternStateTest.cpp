/*
 * These tests drive the pattern inside a PerformState through its access functions, then through
 * writePatternState and readPatternState, which carry it to a juce::ValueTree and back. Each test
 * builds its own state, so no test depends on another having run. Out-of-range and non-finite
 * input gets as much attention as good input, because the tree may hold such values. One test
 * reads the pattern from a second thread while it is being loaded.
 */
#include "processor/perform/PatternAccess.h"
#include "processor/perform/PerformState.h"
#include "processor/state/PatternTree.h"

#include <gtest/gtest.h>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>

using namespace quarlow;

namespace
{
std::unique_ptr<PerformState> makeState()
{
    return std::make_unique<PerformState>();
}
} // namespace

// A length outside the range is moved to the nearest end, not refused: 0 and -7 become 1, and 500
// becomes 128. The first check fixes the default of a new state at 16.
TEST (PatternState, LengthIsClampedToOneTo128)
{
    auto s = makeState();
    EXPECT_EQ (getPatternLength (*s), 16);
    struct Row
    {
        int requested, expected;
    };
    for (const auto row : { Row { 0, 1 }, Row { -7, 1 }, Row { 1, 1 }, Row { 77, 77 }, Row { 128, 128 }, Row { 500, 128 } })
    {
        setPatternLength (*s, row.requested);
        EXPECT_EQ (getPatternLength (*s), row.expected) << row.requested;
    }
}

TEST (PatternState, StepsReadAndWriteWithinRange)
{
    auto s = makeState();
    // A note of -1 marks an empty step, and 0.72 is the velocity a step has until one is written.
    EXPECT_EQ (getPatternStepNote (*s, 0), -1);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 0), 0.72f);

    setPatternStep (*s, 3, 60, true, true, 1.4f);
    EXPECT_EQ (getPatternStepNote (*s, 3), 60);
    // Bit 0 of the flags is the tie and bit 1 the accent, so both together read as 3. Steps 4 and
    // 5 below set one each and read as 2 and 1.
    EXPECT_EQ (getPatternStepFlags (*s, 3), 3);
    // Velocity is clamped when it is stored: 1.4 becomes 1 here and -0.5 becomes 0 below, while
    // the note 999 goes in as given.
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 3), 1.0f);

    setPatternStep (*s, 4, 999, false, true, -0.5f);
    EXPECT_EQ (getPatternStepNote (*s, 4), 999); // stored without limits
    EXPECT_EQ (getPatternStepFlags (*s, 4), 2);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 4), 0.0f);

    // Clamping has no meaningful result for NaN, so the default velocity takes its place and the
    // rest of the step is still written.
    setPatternStep (*s, 5, 40, true, false, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (getPatternStepFlags (*s, 5), 1);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 5), 0.72f);

    // -1 and 128 lie just outside the valid indices 0 to 127. Reading there must give the same
    // answers as an empty step.
    for (int step : { -1, 128, 100000 })
    {
        setPatternStep (*s, step, 60, true, true, 0.3f); // ignored
        EXPECT_EQ (getPatternStepNote (*s, step), -1);
        EXPECT_EQ (getPatternStepFlags (*s, step), 0);
        EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, step), 0.72f);
    }
}

TEST (PatternState, ClearEmptiesEveryStepAndKeepsTheLength)
{
    auto s = makeState();
    // 24 differs from the default 16, so a clear that also reset the length would show. The loop
    // then fills all 128 steps, so the clear has to reach those past the length too.
    setPatternLength (*s, 24);
    for (int i = 0; i < maxPatternSteps; ++i)
        setPatternStep (*s, i, 50, true, true, 0.1f);
    clearPattern (*s);
    EXPECT_EQ (getPatternLength (*s), 24);
    for (int i = 0; i < maxPatternSteps; ++i)
    {
        EXPECT_EQ (getPatternStepNote (*s, i), -1);
        EXPECT_EQ (getPatternStepFlags (*s, i), 0);
        EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, i), 0.72f);
    }
}

TEST (PatternState, PreviewLoopAndPublishedPlayhead)
{
    auto s = makeState();
    EXPECT_FALSE (isPreviewLoopEnabled (*s));
    setPreviewLoopEnabled (*s, true);
    EXPECT_TRUE (isPreviewLoopEnabled (*s));
    EXPECT_EQ (getCurrentPatternStep (*s), -1);
    EXPECT_EQ (getCurrentPerformNote (*s), -1);
    // Nothing plays in this test, so the playhead and note are stored by hand. The reset has to
    // turn these real values back into -1, not merely leave them there.
    s->currentStep.store (7);
    s->currentNote.store (63);
    EXPECT_EQ (getCurrentPatternStep (*s), 7);
    EXPECT_EQ (getCurrentPerformNote (*s), 63);
    resetPerformRuntime (*s);
    EXPECT_EQ (getCurrentPatternStep (*s), -1);
    EXPECT_EQ (getCurrentPerformNote (*s), -1);
    EXPECT_TRUE (isPreviewLoopEnabled (*s)); // the runtime reset leaves the switch alone
}

TEST (PatternState, WritesOnlyFilledStepsAndReplacesTheOldPattern)
{
    auto s = makeState();
    setPatternLength (*s, 12);
    setPatternStep (*s, 0, 48, false, true, 0.5f);
    setPatternStep (*s, 5, 130, true, false, 0.25f);

    juce::ValueTree tree ("PARAMS");
    // The tree starts with an old, empty PATTERN. Were a second one appended after it,
    // getChildWithName would return the old one, hence the count of exactly one below.
    tree.appendChild (juce::ValueTree ("PATTERN"), nullptr);
    tree.appendChild (juce::ValueTree ("MACROS"), nullptr);
    writePatternState (*s, tree);

    int patterns = 0;
    for (const auto& child : tree)
        patterns += child.hasType ("PATTERN") ? 1 : 0;
    EXPECT_EQ (patterns, 1);

    const auto pattern = tree.getChildWithName ("PATTERN");
    EXPECT_EQ (static_cast<int> (pattern["stepCount"]), 12);
    // Twelve steps are in the loop but only two hold notes, so only two children are written. Each
    // carries its index because its place among the children no longer tells its step.
    ASSERT_EQ (pattern.getNumChildren(), 2);
    const auto first = pattern.getChild (0);
    const auto second = pattern.getChild (1);
    EXPECT_EQ (static_cast<int> (first["index"]), 0);
    EXPECT_EQ (static_cast<int> (first["note"]), 48);
    EXPECT_FALSE (static_cast<bool> (first["tie"]));
    EXPECT_TRUE (static_cast<bool> (first["accent"]));
    // 0.5 has an exact binary form, so widening the stored float to double leaves nothing to
    // round.
    EXPECT_DOUBLE_EQ (static_cast<double> (first["vel"]), 0.5);
    EXPECT_EQ (static_cast<int> (second["index"]), 5);
    EXPECT_EQ (static_cast<int> (second["note"]), 130);
    EXPECT_TRUE (static_cast<bool> (second["tie"]));
    EXPECT_FALSE (static_cast<bool> (second["accent"]));
}

TEST (PatternState, RoundTripsThroughTheTreeAndItsXml)
{
    auto s = makeState();
    setPatternLength (*s, 128);
    // This fills steps 0, 3, 6 and so on to 126, with ties on even steps and accents on multiples
    // of 5. Most velocities, such as 3/127, have no short decimal form, so the XML text must keep
    // enough digits to give the float back.
    for (int i = 0; i < maxPatternSteps; i += 3)
        setPatternStep (*s, i, 20 + i % 100, i % 2 == 0, i % 5 == 0, static_cast<float> (i) / 127.0f);

    juce::ValueTree tree ("PARAMS");
    writePatternState (*s, tree);
    const auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);
    const auto reloaded = juce::ValueTree::fromXml (xml->toString());

    // The first tree still holds typed values, while the one parsed from XML holds its properties
    // as text. Reading must give the same pattern from both, empty steps included.
    for (const auto& source : { tree, reloaded })
    {
        auto t = makeState();
        readPatternState (*t, source);
        EXPECT_EQ (getPatternLength (*t), 128);
        for (int i = 0; i < maxPatternSteps; ++i)
        {
            EXPECT_EQ (getPatternStepNote (*t, i), getPatternStepNote (*s, i)) << i;
            EXPECT_EQ (getPatternStepFlags (*t, i), getPatternStepFlags (*s, i)) << i;
            EXPECT_FLOAT_EQ (getPatternStepVelocity (*t, i), getPatternStepVelocity (*s, i)) << i;
        }
    }
}

// A pattern kept across a preset load is read back from its own copy while the sequencer plays
// it; the audio thread, reading the length and the steps meanwhile, must only ever see that pattern.
TEST (PatternState, ReadingBackThePlayingPatternNeverShowsAnotherOne)
{
    auto s = makeState();
    // 64 is not the default 16, and no step is empty, so a load that passed through the default
    // pattern on its way would be visible as a wrong length or a note of -1.
    setPatternLength (*s, 64);
    for (int i = 0; i < 64; ++i)
        setPatternStep (*s, i, 36 + i % 24, i % 4 == 1, i % 3 == 0, 0.8f);
    juce::ValueTree tree ("PARAMS");
    writePatternState (*s, tree);

    std::atomic<bool> reading { true };
    std::atomic<int> passes { 0 }, lengthsSeenOff { 0 }, notesSeenOff { 0 };
    // The watcher only counts mismatches, and the main thread checks the counts after the join. It
    // reads the length again before every note, since a brief change could fall anywhere in a
    // pass.
    std::thread audio ([&] {
        while (reading.load())
        {
            for (int i = 0; i < 64; ++i)
            {
                if (getPatternLength (*s) != 64)
                    lengthsSeenOff.fetch_add (1);
                if (getPatternStepNote (*s, i) != 36 + i % 24)
                    notesSeenOff.fetch_add (1);
            }
            passes.fetch_add (1);
        }
    });
    // Reads go on until the watcher has looked through the pattern many times during them.
    int reads = 0;
    // Both limits must be met: 5000 passes make sure the watcher has started and looked often, and
    // 200 reads make sure there was enough loading to watch.
    while (passes.load() < 5000 || reads < 200)
    {
        readPatternState (*s, tree);
        ++reads;
    }
    // The flag is cleared only after the last load, so the watcher runs through all of them, and
    // before the join, which would otherwise wait forever.
    reading.store (false);
    audio.join();

    EXPECT_EQ (lengthsSeenOff.load(), 0) << "the sequencer saw the loop change length";
    EXPECT_EQ (notesSeenOff.load(), 0) << "the sequencer saw steps emptied";
    EXPECT_EQ (getPatternLength (*s), 64);
}

TEST (PatternState, ReadingToleratesMissingAndBadValues)
{
    // A void argument leaves its property out altogether, so a missing value can be told from a
    // bad one.
    const auto step = [] (juce::var index, juce::var note, juce::var vel) {
        juce::ValueTree t ("STEP");
        if (! index.isVoid())
            t.setProperty ("index", index, nullptr);
        if (! note.isVoid())
            t.setProperty ("note", note, nullptr);
        if (! vel.isVoid())
            t.setProperty ("vel", vel, nullptr);
        return t;
    };

    juce::ValueTree pattern ("PATTERN");
    pattern.setProperty ("stepCount", 400, nullptr);
    pattern.appendChild (step (130, 60, 0.5), nullptr);                // index out of range
    pattern.appendChild (step (1, -1, 0.5), nullptr);                  // a rest is not stored
    pattern.appendChild (step ({}, 60, 0.5), nullptr);                 // no index
    pattern.appendChild (step (2, 60, {}), nullptr);                   // default velocity
    pattern.appendChild (step (3, 61, "nan"), nullptr);                // not a number
    // Infinity counts as not a number and gets the default 0.72, whereas the finite 3.0 on the
    // next step is clamped to 1.
    pattern.appendChild (step (4, 62, std::numeric_limits<double>::infinity()), nullptr);
    pattern.appendChild (step (5, 63, 3.0), nullptr);                  // clamped
    pattern.appendChild (step (8, 200, 0.4), nullptr);                 // kept as read
    pattern.appendChild (step (6, 50, 0.3), nullptr);
    pattern.appendChild (step (6, 70, 0.3), nullptr);                  // a later step wins
    // Index and note are both valid here, so only the child's type can keep step 7 empty.
    pattern.appendChild (juce::ValueTree ("NOTSTEP").setProperty ("index", 7, nullptr).setProperty ("note", 60, nullptr), nullptr);
    juce::ValueTree tree ("PARAMS");
    tree.appendChild (pattern, nullptr);

    auto s = makeState();
    setPatternStep (*s, 9, 50, false, false, 1.0f); // replaced: every step starts empty
    readPatternState (*s, tree);
    EXPECT_EQ (getPatternLength (*s), 128);
    EXPECT_EQ (getPatternStepNote (*s, 1), -1);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 2), 0.72f);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 3), 0.72f);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 4), 0.72f);
    EXPECT_FLOAT_EQ (getPatternStepVelocity (*s, 5), 1.0f);
    EXPECT_EQ (getPatternStepNote (*s, 6), 70);
    EXPECT_EQ (getPatternStepNote (*s, 7), -1);
    EXPECT_EQ (getPatternStepNote (*s, 8), 200);
    EXPECT_EQ (getPatternStepNote (*s, 9), -1);
    int filled = 0;
    for (int i = 0; i < maxPatternSteps; ++i)
        filled += getPatternStepNote (*s, i) >= 0 ? 1 : 0;
    // Steps 2, 3, 4, 5, 6 and 8 remain. The total also catches a rejected child landing on some
    // other step, such as the one without an index ending up on step 0.
    EXPECT_EQ (filled, 6);

    // Without a "PATTERN" child: the empty 16-step pattern.
    setPatternLength (*s, 40);
    // The length was just set to 40 and step 6 still holds 70, so both checks show that the old
    // pattern is replaced even when the tree has none to offer.
    readPatternState (*s, juce::ValueTree ("PARAMS"));
    EXPECT_EQ (getPatternLength (*s), 16);
    EXPECT_EQ (getPatternStepNote (*s, 6), -1);
}
