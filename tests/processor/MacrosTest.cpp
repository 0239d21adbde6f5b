#include "ProcessorFixture.h"

using Macros = quarlow::test::ProcessorFixture;

namespace
{
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0, changes = 0;
};
} // namespace

TEST_F (Macros, DefaultsAndNeutralAnswersForOtherIndices)
{
    const char* names[] = { "GROW", "MOTION", "WEIGHT", "AIR" };
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ (processor->getMacroName (m), names[m]);
    EXPECT_EQ (processor->getMacroName (4), "");
    EXPECT_EQ (processor->getMacroValue (-1), 0.0f);
    EXPECT_EQ (processor->getMacroValue (4), 0.0f);
    EXPECT_EQ (processor->getMacroTarget (4, 0).slot, 0);
    EXPECT_EQ (processor->getMacroTarget (0, 8).slot, 0);
    EXPECT_FALSE (processor->isMacroAssigned (9));
}

TEST_F (Macros, TargetsReadTheirParameters)
{
    const auto first = processor->getMacroTarget (2, 0);
    EXPECT_EQ (first.slot, 1);
    EXPECT_EQ (first.destinationIndex, 1);
    EXPECT_EQ (first.destinationName, "cutoff");
    EXPECT_NEAR (first.depth, -0.4f, 1.0e-6f);
    EXPECT_TRUE (first.assigned);

    const auto off = processor->getMacroTarget (2, 6);
    EXPECT_EQ (off.destinationName, "UNASSIGNED");
    EXPECT_FALSE (off.assigned);

    EXPECT_TRUE (processor->isMacroAssigned (0));
    for (int t = 1; t <= 8; ++t)
        setParameter ("macro1Target" + juce::String (t) + "Dest", 0.0f);
    EXPECT_FALSE (processor->isMacroAssigned (0));
}

TEST_F (Macros, ValueSetsOneGestureAndIsLatchedPerBlock)
{
    GestureCounter counter;
    auto* parameter = processor->apvts.getParameter ("macro2Value");
    parameter->addListener (&counter);
    processor->setMacroValue (1, 0.2f, 0);
    processor->setMacroValue (1, 0.5f, 1);
    processor->setMacroValue (1, 1.7f, 2);
    parameter->removeListener (&counter);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    EXPECT_EQ (processor->getMacroValue (1), 1.0f);

    parameter->setValueNotifyingHost (0.25f); // automation shows at once, and the voice takes it at the next block
    EXPECT_NEAR (processor->getMacroValue (1), 0.25f, 1.0e-6f);
    runBlock();
    EXPECT_NEAR (processor->getMacroValue (1), 0.25f, 1.0e-6f);
}

// With no audio running (a stopped host, the standalone program without a device) no block comes
// to latch the macros: what moves the macro's parameter must still show in its value, which the
// cards and rings draw and the next randomise or reset starts from.
TEST_F (Macros, ValueFollowsItsParameterWithNoBlockRunning)
{
    struct Row
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&)> change;
        float expected;
    };
    const Row rows[] = {
        { "host automation", [] (QuarlowAudioProcessor& p) { p.apvts.getParameter ("macro2Value")->setValueNotifyingHost (0.8f); }, 0.8f },
        { "an undo of a move", [] (QuarlowAudioProcessor& p) { ASSERT_TRUE (p.undoManager.undo()); }, 0.3f },
        { "two undos and a redo", [] (QuarlowAudioProcessor& p) {
              ASSERT_TRUE (p.undoManager.undo());
              ASSERT_TRUE (p.undoManager.undo());
              ASSERT_TRUE (p.undoManager.redo());
          }, 0.3f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SetUp(); // a fresh processor with no history
        processor->setMacroValue (1, 0.3f, 0);
        processor->setMacroValue (1, 0.3f, 2);
        processor->undoSteps.recordPendingEdits(); // what the end of the move asks for on the message loop
        processor->setMacroValue (1, 0.6f, 0);
        processor->setMacroValue (1, 0.6f, 2);
        processor->undoSteps.recordPendingEdits();
        ASSERT_FLOAT_EQ (processor->getMacroValue (1), 0.6f);

        row.change (*processor);
        EXPECT_NEAR (processor->getMacroValue (1), row.expected, 1.0e-6f);
        runBlock();
        EXPECT_NEAR (processor->getMacroValue (1), row.expected, 1.0e-6f) << "after a block";
    }
}

TEST_F (Macros, RandomiseStaysWithinItsAmount)
{
    for (int trial = 0; trial < 200; ++trial)
    {
        processor->setMacroValue (0, 0.0f, 1);
        processor->randomiseMacro (0, 0.5f);
        EXPECT_GE (processor->getMacroValue (0), 0.0f);
        EXPECT_LE (processor->getMacroValue (0), 0.5f);

        processor->setMacroValue (0, 0.8f, 1);
        processor->randomiseMacro (0, 0.5f);
        EXPECT_GE (processor->getMacroValue (0), 0.3f - 1.0e-6f);
        EXPECT_LE (processor->getMacroValue (0), 1.0f);

        processor->setMacroValue (3, 0.0f, 1);
        processor->randomiseMacro (3, 2.0f); // as amount 1
        EXPECT_LE (processor->getMacroValue (3), 1.0f);
    }

    GestureCounter counter;
    auto* parameter = processor->apvts.getParameter ("macro1Value");
    parameter->addListener (&counter);
    processor->randomiseMacro (0, 0.3f);
    processor->resetMacroValues();
    parameter->removeListener (&counter);
    EXPECT_EQ (counter.begins, 2);
    EXPECT_EQ (counter.ends, 2);
    EXPECT_EQ (processor->getMacroValue (0), 0.0f);
}

TEST_F (Macros, StateKeepsNamesAndFillsWhatIsMissing)
{
    processor->setMacroName (1, "WOBBLE");
    EXPECT_TRUE (processor->presetDirty.load());
    juce::ValueTree tree ("PARAMS");
    processor->writeMacrosState (tree);
    processor->writeMacrosState (tree); // replaces, never duplicates
    EXPECT_EQ (tree.getNumChildren(), 1);

    auto macros = tree.getChildWithName ("MACROS");
    macros.getChild (2).setProperty ("depth", 3.0, nullptr);
    macros.getChild (3).removeProperty ("name", nullptr);
    juce::ValueTree duplicate ("MACRO");
    duplicate.setProperty ("index", 0, nullptr);
    duplicate.setProperty ("name", "LATER", nullptr);
    macros.appendChild (duplicate, nullptr);

    QuarlowAudioProcessor fresh;
    fresh.readMacrosState (tree);
    EXPECT_EQ (fresh.getMacroName (0), "LATER");
    EXPECT_EQ (fresh.getMacroName (1), "WOBBLE");
    EXPECT_EQ (fresh.getMacroName (3), "AIR");

    juce::ValueTree written ("PARAMS");
    fresh.writeMacrosState (written);
    EXPECT_DOUBLE_EQ (static_cast<double> (written.getChildWithName ("MACROS").getChild (2).getProperty ("depth")), 1.0);
    EXPECT_EQ (written.getChildWithName ("MACROS").getChild (0).getProperty ("dest").toString(), "drive");
}

namespace
{
// Runs one audio block at a chosen notification (gesture begin, value change or gesture end, in
// the order the macro's parameter raises them) and records what that block latched for the voice.
struct BlockAtOneWrite final : juce::AudioProcessorParameter::Listener
{
    BlockAtOneWrite (int at, std::function<void()> block) : target (at), runBlock (std::move (block)) {}

    void parameterValueChanged (int, float) override { atWrite(); }
    void parameterGestureChanged (int, bool) override { atWrite(); }
    void atWrite()
    {
        if (seen++ == target)
            runBlock();
    }

    int target = 0, seen = 0;
    std::function<void()> runBlock;
};
} // namespace

// The editor moves a macro with two writes: the copy the voice reads each block, and the macro's
// parameter. A block that falls between them latches either the old or the new value,
// and the move still ends at the new value, as shown and as played, with no block in between.
TEST_F (Macros, ABlockBetweenTheWritesOfAMoveNeverTakesTheMoveBack)
{
    constexpr int macro = 2;
    constexpr float before = 0.2f, after = 0.7f;
    struct Row
    {
        int phase;
        int notifications; // what setMacroValue raises on the parameter in this phase
    };
    for (const Row row : { Row { 0, 2 }, Row { 1, 1 }, Row { 2, 2 } })
        for (int at = 0; at < row.notifications; ++at)
        {
            const auto where = "phase " + juce::String (row.phase) + ", block at notification " + juce::String (at);
            processor->setMacroValue (macro, before, 1);
            runBlock();
            ASSERT_EQ (processor->getMacroValue (macro), before) << where;

            float latched = -1.0f;
            BlockAtOneWrite hook (at, [&] {
                runBlock();
                latched = processor->getMacroValue (macro);
            });
            auto* parameter = processor->apvts.getParameter ("macro3Value");
            parameter->addListener (&hook);
            processor->setMacroValue (macro, after, row.phase);
            parameter->removeListener (&hook);

            EXPECT_TRUE (latched == before || latched == after) << where << ": latched " << latched;
            EXPECT_EQ (processor->getMacroValue (macro), after) << where << ": the move was taken back";
            runBlock();
            EXPECT_EQ (processor->getMacroValue (macro), after) << where;
            if (row.phase == 0)
                processor->setMacroValue (macro, after, 2); // closes the gesture for the next row
        }
}
