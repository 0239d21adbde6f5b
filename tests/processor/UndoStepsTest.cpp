/*
 * Edits parameters through complete change gestures and checks how far each undo reaches. One test
 * makes two edits in a row and expects two undo steps; the other moves values several times inside
 * open gestures and expects a single step. In both, an earlier edit must survive the first undo,
 * which shows that the undo did not reach too far.
 */
#include "processor/QuarlowAudioProcessor.h"
#include "support/PlainValue.h"
#include "support/UndoHistory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
using quarlow::test::gesture;
using quarlow::test::plainValue;
using quarlow::test::recordEdits;
using quarlow::test::undoRecorded;

TEST (UndoSteps, EachEditGestureIsAStepOfItsOwn)
{
    struct Case
    {
        const char* first;
        float firstValue;
        const char* second;
        float secondValue;
    };
    const Case cases[] = {
        { "filterCutoff", 500.0f, "filterReso", 0.5f },
        { "drive", 6.0f, "drive", 12.0f }, // the same knob turned twice
        { "osc1Wave", 3.0f, "filterModel", 1.0f },
        { "seqRetrigger", 1.0f, "osc2Detune", 9.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.first) + " then " + c.second);
        // A new processor for each case gives it its own undo history, which the final canUndo
        // check depends on.
        auto processor = std::make_unique<QuarlowAudioProcessor>();
        auto& p = *processor;
        const float first = plainValue (p, c.first);
        // An edit to the value already held would change nothing, so the undo checks would prove
        // nothing.
        ASSERT_NE (first, c.firstValue);
        gesture (p, c.first, { c.firstValue });
        recordEdits (p);
        // Read after the first edit, because both edits may hit one knob: for drive this is 6, so
        // the first undo goes from 12 to 6 and the second to the starting value.
        const float second = plainValue (p, c.second);
        ASSERT_NE (second, c.secondValue);
        gesture (p, c.second, { c.secondValue });

        ASSERT_TRUE (undoRecorded (p));
        EXPECT_NEAR (plainValue (p, c.second), second, 1.0e-3f) << "the last edit goes back";
        EXPECT_NEAR (plainValue (p, c.first), c.firstValue, 1.0e-3f) << "the edit before stays";
        ASSERT_TRUE (undoRecorded (p));
        EXPECT_NEAR (plainValue (p, c.first), first, 1.0e-3f);
        EXPECT_FALSE (p.undoManager.canUndo());
    }
}

TEST (UndoSteps, ADragIsOneStepWhereverTheTreeRecordsItsValues)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> ids; // several: gestures open together, as on an envelope handle
    };
    const Case cases[] = {
        { "one knob", { "filterCutoff" } },
        { "two values of one handle", { "osc1DcwDecay", "osc1DcwSustain" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarlowAudioProcessor p;
        ASSERT_NE (plainValue (p, "drive"), 9.0f);
        gesture (p, "drive", { 9.0f });
        recordEdits (p);
        std::vector<float> before;
        for (const auto* id : c.ids)
        {
            // These are normalised values from 0 to 1, unlike the plain units used for drive.
            before.push_back (p.apvts.getParameter (id)->getValue());
            ASSERT_NE (before.back(), 0.6f) << id;
        }

        for (const auto* id : c.ids)
            p.apvts.getParameter (id)->beginChangeGesture();
        for (const float step : { 0.2f, 0.4f, 0.6f })
        {
            for (const auto* id : c.ids)
                p.apvts.getParameter (id)->setValueNotifyingHost (step);
            recordEdits (p); // the tree's timer runs during the drag
        }
        for (const auto* id : c.ids)
            p.apvts.getParameter (id)->endChangeGesture();

        // One undo must go from 0.6 straight to the starting value, without stopping at the
        // recorded 0.4 or 0.2.
        ASSERT_TRUE (undoRecorded (p));
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_NEAR (p.apvts.getParameter (c.ids[i])->getValue(), before[i], 1.0e-5f) << c.ids[i];
        EXPECT_NEAR (plainValue (p, "drive"), 9.0f, 1.0e-3f) << "the edit before the drag stays";
        ASSERT_TRUE (p.undoManager.redo());
        for (const auto* id : c.ids)
            EXPECT_NEAR (p.apvts.getParameter (id)->getValue(), 0.6f, 1.0e-5f) << id;
    }
}
} // namespace
