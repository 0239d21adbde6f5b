/*
 * Drives the drive stages, modulation effect and post-equaliser through long runs that check
 * numerical behaviour and memory use rather than sound. The first test takes configured components
 * from a factory, each wrapped as a plain sample function, feeds each one noise and then zeros,
 * and inspects what comes out. The second builds its own components, chains them at two rates and
 * moves their controls while an allocation guard is alive. Configuration has to precede the
 * wrapping, since the wrapper exposes nothing but processing.
 */
#include "DriveFxMeasurement.h"
#include "dsp/drive/CharacterStage.h"
#include "dsp/drive/DriveShaper.h"
#include "dsp/drive/MultibandDrive.h"
#include "dsp/effects/ModFx.h"
#include "dsp/effects/PostEq.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::isSubnormal;
using quarlow::test::drivefx::noiseSample;

// One configured component behind a per-sample function, at the rate it runs at.
struct Subject
{
    std::string name;
    // Has to equal the rate the component was prepared at, because the length of the silence in
    // samples is worked out from it.
    double rate;
    // The closure holds a shared pointer to its component, which keeps it alive after the factory
    // returns; copies of a Subject therefore share one running state.
    std::function<float (float)> process;
};

std::vector<Subject> makeSubjects()
{
    std::vector<Subject> subjects;

    for (int mode : { 0, 1, 2 })
    {
        auto shaper = std::make_shared<qd::DriveShaper>();
        shaper->prepare (96000.0);
        shaper->selectMode (mode);
        // Ends the crossfade that a mode change may start, so the burst meets the chosen curve
        // alone from its first sample.
        shaper->snapToCurrentMode();
        // At 0 dB the shaper passes its input through unchanged, so a real drive is needed to
        // exercise the curve.
        shaper->setDrive (18.0f);
        subjects.push_back ({ "drive shaper mode " + std::to_string (mode), 96000.0, [shaper] (float x) { return shaper->process (x); } });
    }

    auto character = std::make_shared<qd::CharacterStage>();
    character->setup (1.4f, 0.28f);
    subjects.push_back ({ "character stage", 96000.0, [character] (float x) { return character->process (x); } });

    auto multiband = std::make_shared<qd::MultibandDrive>();
    multiband->setCrossover (qd::MultibandDrive::lowCrossoverPoint, 60.0f);
    multiband->setCrossover (qd::MultibandDrive::highCrossoverPoint, 8000.0f);
    multiband->prepare (96000.0);
    multiband->setEnabled (true);
    multiband->setMix (0.7f);
    for (int band = 0; band < qd::MultibandDrive::numBands; ++band)
    {
        // The band index doubles as the mode, so each band runs a different curve within the one
        // subject.
        multiband->setBandMode (band, band);
        multiband->setBandDrive (band, 12.0f);
    }
    subjects.push_back ({ "multiband drive", 96000.0, [multiband] (float x) { return multiband->process (x); } });

    for (int mode : { qd::ModFx::chorus, qd::ModFx::flanger, qd::ModFx::phaser })
    {
        auto fx = std::make_shared<qd::ModFx>();
        fx->prepare (48000.0);
        fx->setEnabled (true);
        fx->setMode (mode);
        fx->setRate (0.7f);
        fx->setDepth (0.8f);
        fx->setFeedback (0.95f);
        fx->setMix (0.6f);
        subjects.push_back ({ "mod fx mode " + std::to_string (mode), 48000.0, [fx] (float x) {
                                 const float y = fx->process (x);
                                 // The tail level is internal and may be subnormal while the
                                 // output looks normal. Returning NaN in that case reports it
                                 // through the caller's non-finite count, so a failure there can
                                 // mean either thing for this effect. The level is read after
                                 // processing, so it belongs to the current sample.
                                 return isSubnormal (fx->getTailLevel()) ? std::nanf ("") : y;
                             } });
    }

    auto eq = std::make_shared<qd::PostEq>();
    eq->setTilt (-7.0f);
    eq->setNotchFrequency (120.0f);
    eq->setNotchDepth (1.0f);
    eq->prepare (48000.0);
    eq->setEnabled (true);
    subjects.push_back ({ "post eq", 48000.0, [eq] (float x) { return eq->process (x); } });

    return subjects;
}
} // namespace

// A loud burst, then 30 s of digital silence: filter, allpass and delay-line states ring down
// towards the subnormal range, where they would cost tens of times the CPU on hosts that do
// not flush denormals. Every output must stay normal (or exactly zero), finite, and end at 0.
TEST (DriveFxRobustness, ThirtySecondsOfSilenceLeaveNoSubnormalsAndEndInTrueSilence)
{
    for (auto& subject : makeSubjects())
    {
        unsigned seed = 42u;
        for (int n = 0; n < 4800; ++n)
            subject.process (noiseSample (seed));

        // For example, 2,880,000 samples at 96 kHz and 1,440,000 at 48 kHz.
        const int length = static_cast<int> (30.0 * subject.rate);
        int subnormals = 0;
        int nonFinite = 0;
        // Starts away from zero so that the final check can't pass unless the loop has run.
        float last = 1.0f;
        for (int n = 0; n < length; ++n)
        {
            last = subject.process (0.0f);
            subnormals += isSubnormal (last) ? 1 : 0;
            nonFinite += std::isfinite (last) ? 0 : 1;
        }
        EXPECT_EQ (subnormals, 0) << subject.name;
        EXPECT_EQ (nonFinite, 0) << subject.name;
        EXPECT_EQ (last, 0.0f) << subject.name;
    }
}

TEST (DriveFxRobustness, ProcessingAndControlChangesAllocateNothing)
{
    qd::DriveShaper shaper;
    shaper.prepare (96000.0);
    qd::CharacterStage character;
    qd::MultibandDrive multiband;
    multiband.prepare (96000.0);
    qd::ModFx fx;
    fx.prepare (48000.0);
    qd::PostEq eq;
    eq.prepare (48000.0);

    unsigned seed = 8u;
    // Constructed after every component has been built and prepared, which leaves their set-up
    // outside its lifetime.
    quarlow::test::AllocationGuard guard;
    for (int n = 0; n < 48000; ++n)
    {
        const float x = noiseSample (seed);
        if (n % 4800 == 0)
        {
            // Runs from 0 to 9 over the 48000 samples, moving every control ten times.
            const int step = n / 4800;
            shaper.selectMode (step % 3);
            shaper.setDrive (2.0f * step);
            character.setup (0.1f * step, 0.02f * step);
            // Off for step 5 alone, so the run covers switching off and back on in mid-signal.
            multiband.setEnabled (step != 5);
            multiband.setMix (0.1f * step);
            multiband.setCrossover (qd::MultibandDrive::lowCrossoverPoint, 60.0f + 50.0f * step);
            // At step 9 the crossovers reach 510 and 1700 Hz, so the low one stays below the high
            // one throughout.
            multiband.setCrossover (qd::MultibandDrive::highCrossoverPoint, 8000.0f - 700.0f * step);
            multiband.setBandMode (step % 3, (step + 1) % 3);
            multiband.setBandDrive (step % 3, 2.4f * step);
            fx.setEnabled (step != 3);
            fx.setMode (step % 3);
            fx.setRate (0.5f * step);
            fx.setDepth (0.1f * step);
            fx.setFeedback (0.09f * step);
            fx.setMix (0.1f * step);
            eq.setEnabled (step != 7);
            eq.setTilt (-12.0f + 2.4f * step);
            eq.setNotchFrequency (100.0f * (step + 1));
            eq.setNotchDepth (0.1f * step);
        }
        const float driven = multiband.process (shaper.process (character.process (x)));
        // The chain before this runs at 96 kHz and these two were prepared for 48 kHz, so they
        // take every second sample.
        if (n % 2 == 0)
            eq.process (fx.process (driven));
    }
    EXPECT_EQ (guard.allocations(), 0u);
}
