#include "dsp/filter/VoiceFilter.h"
#include "dsp/maths/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using quarlow::dsp::FilterModel;
using quarlow::dsp::sameBits;
using quarlow::dsp::VoiceFilter;

namespace
{
// How the two sides of one case are set: models, resonances and cutoffs, and whether a model
// change starts a crossfade half way through.
struct PairCase
{
    std::string name;
    FilterModel leftModel, rightModel;
    float leftResonance, rightResonance;
    float inputLevel;            // loud enough, the feedback estimate leaves the tanh table
    float rightCutoffOffset = 0; // Hz added to the right side's cutoff
    bool modelChangeMidway = false;
};

VoiceFilter preparedPairFilter (FilterModel model, float resonance)
{
    VoiceFilter f;
    f.prepare (96000.0);
    f.setResonance (resonance);
    f.selectModel (model);
    f.snapToCurrentModel();
    return f;
}
} // namespace

// The two sides' filters run through the pair call give, sample by sample and in their states,
// exactly what each gives through its own call: in lanes while they agree, one by one when
// they do not, and with coefficients shared only while the cutoffs match.
TEST (VoiceFilterPair, EachSideMatchesItsOwnCallToTheBit)
{
    const PairCase cases[] = {
        { "ladder without resonance", FilterModel::ladder, FilterModel::ladder, 0.0f, 0.0f, 1.0f },
        { "ladder resonant", FilterModel::ladder, FilterModel::ladder, 0.8f, 0.8f, 1.0f },
        { "ladder driven beyond the table", FilterModel::ladder, FilterModel::ladder, 1.0f, 1.0f, 60.0f },
        { "diode without resonance", FilterModel::diode, FilterModel::diode, 0.0f, 0.0f, 1.0f },
        { "diode resonant", FilterModel::diode, FilterModel::diode, 0.6f, 0.6f, 2.0f },
        { "diode driven beyond the table", FilterModel::diode, FilterModel::diode, 1.0f, 1.0f, 60.0f },
        { "cutoffs apart", FilterModel::ladder, FilterModel::ladder, 0.5f, 0.5f, 1.0f, 37.0f },
        { "resonances apart", FilterModel::diode, FilterModel::diode, 0.5f, 0.7f, 1.0f },
        { "models apart", FilterModel::ladder, FilterModel::diode, 0.5f, 0.5f, 1.0f },
        { "state model", FilterModel::state, FilterModel::state, 0.5f, 0.5f, 1.0f },
        { "phaser", FilterModel::phase, FilterModel::phase, 0.5f, 0.5f, 1.0f },
        { "model change midway", FilterModel::ladder, FilterModel::ladder, 0.7f, 0.7f, 1.0f, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto ownLeft = preparedPairFilter (c.leftModel, c.leftResonance);
        auto ownRight = preparedPairFilter (c.rightModel, c.rightResonance);
        auto pairLeft = ownLeft, pairRight = ownRight;

        int mismatches = 0;
        for (int i = 0; i < 4000; ++i)
        {
            // A cutoff swept on every sample, as a modulated one is pushed, and two different inputs.
            const float cutoff = 300.0f + 2500.0f * (0.5f + 0.5f * std::sin (0.0021f * static_cast<float> (i)));
            const float xl = c.inputLevel * std::sin (0.031f * static_cast<float> (i));
            const float xr = c.inputLevel * (std::fmod (0.0073f * static_cast<float> (i), 2.0f) - 1.0f);
            if (c.modelChangeMidway && i == 2000)
                for (auto* f : { &ownLeft, &ownRight, &pairLeft, &pairRight })
                    f->selectModel (FilterModel::diode);
            for (auto* f : { &ownLeft, &pairLeft })
                f->setCutoff (cutoff);
            for (auto* f : { &ownRight, &pairRight })
                f->setCutoff (cutoff + c.rightCutoffOffset);

            const float yl = ownLeft.processUnflushed (xl);
            const float yr = ownRight.processUnflushed (xr);
            float pl = 0.0f, pr = 0.0f;
            VoiceFilter::processPairUnflushed (pairLeft, pairRight, xl, xr, pl, pr);
            mismatches += ! sameBits (yl, pl) + ! sameBits (yr, pr);
        }
        EXPECT_EQ (mismatches, 0);
        EXPECT_TRUE (pairLeft.hasSameStateAs (ownLeft));
        EXPECT_TRUE (pairRight.hasSameStateAs (ownRight));
    }
}
