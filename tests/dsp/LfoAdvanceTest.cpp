// Stepping the LFO without its value leaves it exactly where working the value out would:
// same phase, same sample-and-hold draws, so a later value is the same either way.
#include "dsp/modulation/Lfo.h"

#include <gtest/gtest.h>

using quarlow::dsp::Lfo;

TEST (LfoAdvance, LeavesTheSameStateAsProcess)
{
    struct Row
    {
        int shape, sync;
        float rate;
    };
    const Row rows[] = { { 0, 0, 3.0f }, { 1, 0, 0.001f }, { 2, 0, 200.0f }, { 3, 0, 47.0f }, { 3, 1, 1.0f } };
    for (const auto& row : rows)
    {
        Lfo processed, advanced;
        for (auto* lfo : { &processed, &advanced })
        {
            lfo->prepare (48000.0);
            lfo->setTempo (174.0f);
            lfo->update (row.rate, 1.0f, 30.0f, row.shape, row.sync);
        }
        for (int i = 0; i < 20000; ++i)
        {
            processed.process();
            advanced.advance();
        }
        EXPECT_EQ (processed.getPhase(), advanced.getPhase()) << "shape " << row.shape;
        EXPECT_EQ (processed.getSampleAndHoldValue(), advanced.getSampleAndHoldValue()) << "shape " << row.shape;
        EXPECT_EQ (processed.process(), advanced.process()) << "shape " << row.shape;
    }
}
