/*
 * Runs the relation hub on a real processor and checks which edits it carries from one oscillator
 * to the other, which detune parameter its knob follows, and how the relation shows on its chips
 * and knobs. The tests write values in two ways: userSets wraps the write in a gesture, as a drag
 * does, and setPlain stands for values that come from elsewhere. Only the first may be mirrored,
 * and only while LINKED. Effects on the hub are checked after deliver, except for a unit chosen
 * through the hub, which acts at once.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/widgets/OscRelationHub.h"

#include <vector>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::test::deliver;
// A user's drag in this editor: a gesture opened on the message thread.
void userSets (QuarlowAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    // The value must be set between begin and end: the open gesture is what sets this write apart
    // from host automation.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

TEST (OscRelationHub, LinkedMirrorsOnlyAUsersEditBothWays)
{
    // The index doubles as the value of oscRelation.
    const char* relations[] = { "SPLIT", "LINKED", "CLONE" };
    for (int relation = 0; relation < 3; ++relation)
    {
        SCOPED_TRACE (relations[relation]);
        QuarlowAudioProcessor processor;
        OscRelationHub hub (processor);
        // LINKED may already be on when the two widths are set, but these writes count as no
        // user's edit, so each round starts with both at 0.5.
        setPlain (processor, "oscRelation", (float) relation);
        setPlain (processor, "osc1PulseWidth", 0.5f);
        setPlain (processor, "osc2PulseWidth", 0.5f);
        deliver();

        userSets (processor, "osc1PulseWidth", 0.3f);
        deliver();
        // When linked, osc2 follows from 0.5 to 0.3, and the edit of osc2 below then takes osc1 to
        // 0.2. In the other two relations each oscillator keeps its own value, CLONE included.
        EXPECT_NEAR (plainValue (processor, "osc2PulseWidth"), relation == 1 ? 0.3f : 0.5f, 1.0e-5f);
        userSets (processor, "osc2PulseWidth", 0.2f);
        deliver();
        EXPECT_NEAR (plainValue (processor, "osc1PulseWidth"), relation == 1 ? 0.2f : 0.3f, 1.0e-5f);
    }
}

TEST (OscRelationHub, LoadsUndoAndHostValuesKeepALinkedSoundAsStored)
{
    QuarlowAudioProcessor processor;
    OscRelationHub hub (processor);
    setPlain (processor, "oscRelation", 1.0f);
    deliver();

    // Host automation: values without a gesture of this editor.
    HostGestureLog log (processor);
    setPlain (processor, "osc1PulseWidth", 0.3f);
    setPlain (processor, "osc2PulseWidth", 0.7f);
    deliver();
    EXPECT_NEAR (plainValue (processor, "osc1PulseWidth"), 0.3f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "osc2PulseWidth"), 0.7f, 1.0e-5f);
    // Two writes, two changes: a mirrored value that was put back afterwards would pass the value
    // checks but raise this count.
    EXPECT_EQ (log.totalChanges(), 2) << log.describe();

    // A stored state with differing oscillators comes back unchanged.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // Moved away from the stored pair, so that the load has something to restore; the recall below
    // does the same.
    setPlain (processor, "osc1PulseWidth", 0.5f);
    setPlain (processor, "osc2PulseWidth", 0.5f);
    deliver();
    processor.setStateInformation (state.getData(), (int) state.getSize());
    deliver();
    EXPECT_NEAR (plainValue (processor, "osc1PulseWidth"), 0.3f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "osc2PulseWidth"), 0.7f, 1.0e-5f);

    // An A/B recall opens a host gesture on this thread around each value it moves, yet is no user's edit.
    const auto captured = processor.captureSound();
    setPlain (processor, "osc1PulseWidth", 0.5f);
    setPlain (processor, "osc2PulseWidth", 0.5f);
    deliver();
    ASSERT_TRUE (processor.recallSound (captured));
    deliver();
    EXPECT_NEAR (plainValue (processor, "osc1PulseWidth"), 0.3f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "osc2PulseWidth"), 0.7f, 1.0e-5f);

    // Undo of a user's mirrored edit restores both as they were, and mirrors nothing more.
    processor.apvts.copyState();
    processor.undoManager.beginNewTransaction();
    userSets (processor, "osc1PulseWidth", 0.4f);
    deliver();
    EXPECT_NEAR (plainValue (processor, "osc2PulseWidth"), 0.4f, 1.0e-5f);
    processor.apvts.copyState();
    processor.undoManager.beginNewTransaction();
    ASSERT_TRUE (processor.undoManager.undo());
    deliver();
    // The edit had made both 0.4. If the undo were mirrored in turn, one width would overwrite the
    // other and 0.3 and 0.7 could not both return.
    EXPECT_NEAR (plainValue (processor, "osc1PulseWidth"), 0.3f, 1.0e-5f);
    EXPECT_NEAR (plainValue (processor, "osc2PulseWidth"), 0.7f, 1.0e-5f);
}

TEST (OscRelationHub, UnitMenuConvertsAndAStoredUnitOnlyRebinds)
{
    QuarlowAudioProcessor processor;
    OscRelationHub hub (processor);
    EXPECT_EQ (hub.getBoundDetuneId(), "osc2Detune");

    struct Case { int toUnit; const char* fromId; float from; const char* toId; float expected; float tolerance; };
    // The numbers fit a reference of 440 Hz: 10 cents up is 440 * (2^(10/1200) - 1) = 2.549 Hz,
    // and 100 cents would be 26.16 Hz, beyond the limit of 20. The same 20 Hz is 76.96 cents
    // upwards but 80.54 downwards. Unit 1 is hertz and 0 is cents, and the rows alternate so that
    // each call really changes the unit.
    const Case cases[] = {
        { 1, "osc2Detune", 10.0f, "osc2DetuneHz", 2.549f, 0.01f },
        { 0, "osc2DetuneHz", 20.0f, "osc2Detune", 76.96f, 0.05f },
        { 1, "osc2Detune", 100.0f, "osc2DetuneHz", 20.0f, 0.01f },  // limited by the hertz range
        { 0, "osc2DetuneHz", -20.0f, "osc2Detune", -80.54f, 0.05f },
    };
    for (const auto& c : cases)
    {
        setPlain (processor, c.fromId, c.from);
        hub.chooseDetuneUnit (c.toUnit);
        EXPECT_NEAR (plainValue (processor, c.toId), c.expected, c.tolerance) << c.fromId << " " << c.from;
        EXPECT_EQ (hub.getBoundDetuneId(), c.toId);
    }

    // A preset that changes the unit: the knob follows, no value is converted.
    setPlain (processor, "osc2Detune", 12.0f);
    setPlain (processor, "osc2DetuneHz", 3.0f);
    setPlain (processor, "detuneMode", 1.0f);
    deliver();
    EXPECT_EQ (hub.getBoundDetuneId(), "osc2DetuneHz");
    EXPECT_NEAR (plainValue (processor, "osc2Detune"), 12.0f, 1.0e-3f);
    EXPECT_NEAR (plainValue (processor, "osc2DetuneHz"), 3.0f, 1.0e-3f);
    EXPECT_TRUE (hub.getDetuneKnob().formatValue (3.0).endsWith (" Hz"));
}

TEST (OscRelationHub, CloneDimsTheOffsetKnobsOnceAndChipsShowTheRelation)
{
    QuarlowAudioProcessor processor;
    OscRelationHub hub (processor);
    hub.setSize (216, 216);
    // The most opaque pixel of each knob as the hub draws it, over nothing (DRIFT and PHASE:
    // the hub's guide line runs behind DETUNE).
    const auto strongestAlpha = [&hub]
    {
        const auto image = quarlow::test::paintComponent (hub);
        std::vector<int> alphas;
        for (auto* knob : { &hub.getDriftKnob(), &hub.getPhaseKnob() })
        {
            int strongest = 0;
            const auto area = knob->getBounds();
            // The knob's bounds are in the hub's coordinates, which are also those of the painted
            // image.
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    strongest = juce::jmax (strongest, (int) image.getPixelAt (x, y).getAlpha());
            alphas.push_back (strongest);
        }
        return alphas;
    };
    const auto split = strongestAlpha();

    hub.getChip (2).triggerClick();
    // JUCE delivers triggerClick through the message queue, so the chip's selection shows only
    // once messages have been pumped and the parameter change delivered.
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { deliver(); return hub.getChip (2).isSelected(); }));
    EXPECT_FALSE (hub.getChip (0).isSelected());
    for (auto* knob : { &hub.getDetuneKnob(), &hub.getDriftKnob(), &hub.getPhaseKnob() })
        EXPECT_FALSE (knob->isEnabled());
    // Disabled, each knob draws itself at 35 %; nothing dims it a second time.
    const auto cloned = strongestAlpha();
    for (size_t i = 0; i < split.size(); ++i)
    {
        // Guards the division, and a zero would mean that the knob had drawn nothing to compare.
        ASSERT_GT (split[i], 0) << i;
        // A fully opaque pixel of 255 should fall to about 89. Dimmed twice it would be near 0.35
        // * 0.35 = 0.12 of the original, well outside the tolerance.
        EXPECT_NEAR ((float) cloned[i] / (float) split[i], 0.35f, 0.05f) << i;
    }

    hub.setRelation (0);
    deliver();
    EXPECT_TRUE (hub.getPhaseKnob().isEnabled());
    // Back in split, the knobs must return to exactly their first opacity, with no dimming left
    // over from the clone.
    EXPECT_EQ (strongestAlpha(), split);
    EXPECT_GT (hub.getSeparatorY(), 0);
}
} // namespace
