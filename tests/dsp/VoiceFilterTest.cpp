#include "dsp/filter/VoiceFilter.h"
#include "dsp/maths/DspMath.h"
#include "support/AllocationGuard.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

using quarlow::dsp::FilterModel;
using quarlow::dsp::VoiceFilter;

namespace
{
constexpr double rate = 96000.0; // the voice path at 48 kHz, oversampled twice

const char* modelName (FilterModel m)
{
    switch (m)
    {
        case FilterModel::ladder: return "ladder";
        case FilterModel::diode:  return "diode";
        case FilterModel::state:  return "state";
        case FilterModel::phase:  return "phase";
        default:                  return "other";
    }
}

constexpr FilterModel allModels[] { FilterModel::ladder, FilterModel::diode, FilterModel::state, FilterModel::phase };

struct FilterSettings
{
    FilterModel model = FilterModel::ladder;
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    float mix = 0.5f;
    float notchDepth = 1.0f;
    float spread = 0.0f;
};

VoiceFilter makeFilter (const FilterSettings& s, double sampleRate = rate)
{
    VoiceFilter f;
    f.prepare (sampleRate);
    f.selectModel (s.model);
    f.snapToCurrentModel();
    f.setCutoff (s.cutoff);
    f.setResonance (s.resonance);
    f.setPhaseMix (s.mix);
    f.setPhaseNotchDepth (s.notchDepth);
    f.setPhaseSpread (s.spread);
    return f;
}

// Deterministic full-scale white noise.
struct Noise
{
    juce::Random random { 0x1234567 };
    float next() { return 2.0f * random.nextFloat() - 1.0f; }
};

// Gain in dB at a probe frequency: a small sine (so the saturators stay linear) runs for a
// second to settle, then output and input RMS are compared over whole periods.
double measureGainDb (VoiceFilter& f, double probeHz)
{
    constexpr float amplitude = 0.001f;
    const int settle = static_cast<int> (rate);
    const int measure = static_cast<int> (rate / 2); // a whole number of periods for even probes
    double sumOut = 0.0, sumIn = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const auto x = amplitude * static_cast<float> (std::sin (quarlow::dsp::twoPi * probeHz * n / rate));
        const float y = f.process (x);
        if (n >= settle)
        {
            sumOut += static_cast<double> (y) * y;
            sumIn += static_cast<double> (x) * x;
        }
    }
    return 10.0 * std::log10 (sumOut / sumIn);
}

bool isSubnormal (float v) { return std::fpclassify (v) == FP_SUBNORMAL; }
} // namespace

// Gains of every model against the linear analysis of its structure (four prewarped
// trapezoidal poles: -3 dB each at the cutoff; resonance peaks; the diode's 30 Hz partial
// low cut; the state model's 0.85 output; the phaser's notches and their stereo spread).
TEST (VoiceFilter, FrequencyResponseMatchesTable)
{
    struct Row
    {
        FilterSettings settings;
        double probeHz, expectedDb, toleranceDb;
    };
    const Row rows[] {
        { { FilterModel::ladder, 1000.0f, 0.0f }, 100.0, -0.173, 0.05 },
        { { FilterModel::ladder, 1000.0f, 0.0f }, 1000.0, -12.041, 0.05 },
        { { FilterModel::ladder, 1000.0f, 0.0f }, 4000.0, -49.394, 0.1 },
        { { FilterModel::ladder, 200.0f, 0.0f }, 3200.0, -96.524, 0.5 },
        { { FilterModel::ladder, 1000.0f, 0.9f }, 100.0, -4.215, 0.05 },
        { { FilterModel::ladder, 1000.0f, 0.9f }, 1000.0, 15.906, 0.1 },
        { { FilterModel::ladder, 1000.0f, 0.9f }, 2000.0, -18.852, 0.1 },
        { { FilterModel::diode, 1000.0f, 0.0f }, 20.0, -4.243, 0.05 },
        { { FilterModel::diode, 1000.0f, 0.0f }, 250.0, -1.555, 0.05 },
        { { FilterModel::diode, 1000.0f, 0.0f }, 1000.0, -12.495, 0.05 },
        { { FilterModel::diode, 1000.0f, 0.8f }, 1000.0, 3.423, 0.1 },
        { { FilterModel::diode, 1000.0f, 0.8f }, 250.0, -12.754, 0.1 },
        { { FilterModel::state, 1000.0f, 0.0f }, 100.0, -1.584, 0.05 },
        { { FilterModel::state, 1000.0f, 0.0f }, 1000.0, -13.453, 0.05 },
        { { FilterModel::state, 1000.0f, 1.0f }, 1000.0, -11.098, 0.05 },
        { { FilterModel::state, 1000.0f, 1.0f }, 100.0, -7.125, 0.05 },
        { { FilterModel::state, 4000.0f, 0.5f }, 8000.0, -29.861, 0.1 },
        // Mix 1: the allpass chain alone, flat.
        { { FilterModel::phase, 1000.0f, 0.0f, 1.0f, 1.0f }, 300.0, 0.0, 0.02 },
        { { FilterModel::phase, 1000.0f, 0.0f, 1.0f, 1.0f }, 5000.0, 0.0, 0.02 },
        // Mix 0.5, depth 1: dry plus chain, the middle notch at the cutoff.
        { { FilterModel::phase, 1000.0f, 0.0f, 0.5f, 1.0f }, 1000.0, -66.8, 6.0 },
        { { FilterModel::phase, 1000.0f, 0.0f, 0.5f, 1.0f }, 100.0, -2.079, 0.05 },
        { { FilterModel::phase, 1000.0f, 0.0f, 0.5f, 0.5f }, 1000.0, -6.021, 0.05 },
        { { FilterModel::phase, 1000.0f, 0.9f, 0.5f, 1.0f }, 1000.0, 8.711, 0.1 },
        { { FilterModel::phase, 1000.0f, 0.9f, 0.5f, 1.0f }, 2000.0, -2.183, 0.05 },
        // Spread +1 octave moves the middle notch to 2 kHz, -1 octave to 500 Hz.
        { { FilterModel::phase, 1000.0f, 0.0f, 0.5f, 1.0f, 1.0f }, 2000.0, -54.8, 6.0 },
        { { FilterModel::phase, 1000.0f, 0.0f, 0.5f, 1.0f, 1.0f }, 1000.0, -0.203, 0.05 },
        { { FilterModel::phase, 1000.0f, 0.0f, 0.5f, 1.0f, -1.0f }, 500.0, -78.9, 8.0 },
    };

    for (const auto& row : rows)
    {
        auto f = makeFilter (row.settings);
        EXPECT_NEAR (measureGainDb (f, row.probeHz), row.expectedDb, row.toleranceDb)
            << modelName (row.settings.model) << " cutoff " << row.settings.cutoff << " reso " << row.settings.resonance
            << " mix " << row.settings.mix << " depth " << row.settings.notchDepth << " spread " << row.settings.spread
            << " probe " << row.probeHz;
    }
}

TEST (VoiceFilter, ConstantInputSettlesAtEachModelsDcGain)
{
    struct Row
    {
        FilterModel model;
        float expected;
    };
    // The diode's output keeps 0.4 of its DC after the 30 Hz low cut, times 0.95.
    const Row rows[] { { FilterModel::ladder, 1.0f }, { FilterModel::diode, 0.38f }, { FilterModel::state, 0.85f }, { FilterModel::phase, 1.0f } };

    for (const auto& row : rows)
    {
        auto f = makeFilter ({ row.model, 1000.0f, 0.0f });
        float y = 0.0f;
        for (int n = 0; n < static_cast<int> (rate); ++n)
            y = f.process (1.0f);
        EXPECT_NEAR (y, row.expected, 1.0e-4f) << modelName (row.model);
    }
}

TEST (VoiceFilter, CutoffAndResonanceAreClampedToTheirRanges)
{
    VoiceFilter f;
    f.prepare (rate);

    f.setCutoff (50000.0f);
    EXPECT_FLOAT_EQ (f.getClampedCutoff(), 43200.0f);
    f.setCutoff (5.0f);
    EXPECT_FLOAT_EQ (f.getClampedCutoff(), 20.0f);

    f.setResonance (1.0f);
    EXPECT_FLOAT_EQ (f.getFeedbackAmount (FilterModel::ladder), 3.95f);
    EXPECT_FLOAT_EQ (f.getFeedbackAmount (FilterModel::diode), 4.2f);
    EXPECT_FLOAT_EQ (f.getFeedbackAmount (FilterModel::state), 0.95f);
    EXPECT_FLOAT_EQ (f.getFeedbackAmount (FilterModel::phase), 0.95f);

    f.setResonance (1.3f);
    EXPECT_FLOAT_EQ (f.getResonance(), 1.0f);
    EXPECT_FLOAT_EQ (f.getFeedbackAmount (FilterModel::ladder), 3.95f);
}

TEST (VoiceFilter, NonFiniteSettingsAreIgnored)
{
    auto f = makeFilter ({ FilterModel::ladder, 800.0f, 0.5f });
    f.setCutoff (std::numeric_limits<float>::quiet_NaN());
    f.setCutoff (std::numeric_limits<float>::infinity());
    f.setResonance (std::numeric_limits<float>::quiet_NaN());
    f.setPhaseSpread (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (f.getCutoff(), 800.0f);
    EXPECT_FLOAT_EQ (f.getResonance(), 0.5f);

    Noise noise;
    for (int n = 0; n < 1000; ++n)
        ASSERT_TRUE (std::isfinite (f.process (noise.next())));
}

TEST (VoiceFilter, UnusableSampleRateFallsBackToDefault)
{
    for (double bad : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        VoiceFilter f;
        f.prepare (bad);
        EXPECT_EQ (f.getSampleRate(), 44100.0);
        f.setCutoff (1000.0f);
        Noise noise;
        for (int n = 0; n < 1000; ++n)
            ASSERT_TRUE (std::isfinite (f.process (noise.next())));
    }
}

// Full-scale noise at full resonance for ten seconds, at the lowest, a middle and the
// highest cutoff: every model stays finite and within a fixed bound.
TEST (VoiceFilter, MaximumResonanceStaysBoundedForTenSeconds)
{
    for (auto model : allModels)
        for (float cutoff : { 20.0f, 1000.0f, 43200.0f })
        {
            auto f = makeFilter ({ model, cutoff, 1.0f, 1.0f, 1.0f });
            Noise noise;
            float peak = 0.0f;
            for (int n = 0; n < static_cast<int> (10 * rate); ++n)
            {
                const float y = f.process (noise.next());
                ASSERT_TRUE (std::isfinite (y)) << modelName (model) << " at " << cutoff << " Hz, sample " << n;
                peak = std::max (peak, std::abs (y));
            }
            EXPECT_LT (peak, 16.0f) << modelName (model) << " at " << cutoff << " Hz";
        }
}

// A 110 Hz sine through fast exponential cutoff sweeps (set at the control rate, every
// second sample): no sample-to-sample step beyond a small multiple of the sine's own
// steepest step, so a coefficient or state discontinuity would stand out.
TEST (VoiceFilter, CutoffSweepsAreClickFree)
{
    constexpr float amplitude = 0.5f;
    const float sineStep = amplitude * static_cast<float> (quarlow::dsp::twoPi * 110.0 / rate);
    const float bound = 6.0f * sineStep;

    for (auto model : allModels)
    {
        auto f = makeFilter ({ model, 50.0f, 0.5f });
        const int sweep = static_cast<int> (0.2 * rate); // 50 Hz -> 12.8 kHz in 200 ms, and back
        float previous = 0.0f, largestStep = 0.0f;
        for (int n = 0; n < 2 * sweep + static_cast<int> (rate / 10); ++n)
        {
            if (n % 2 == 0)
            {
                const int k = std::min (n, 2 * sweep);
                const double position = k < sweep ? double (k) / sweep : double (2 * sweep - k) / sweep;
                f.setCutoff (static_cast<float> (50.0 * std::pow (256.0, position)));
            }
            const float y = f.process (amplitude * static_cast<float> (std::sin (quarlow::dsp::twoPi * 110.0 * n / rate)));
            if (n > static_cast<int> (rate / 100)) // past the onset of the sine
                largestStep = std::max (largestStep, std::abs (y - previous));
            previous = y;
        }
        EXPECT_LT (largestStep, bound) << modelName (model);
    }
}

// A model change crossfades: no step at the switch, where switching at once steps visibly.
TEST (VoiceFilter, ModelChangeCrossfadesWithoutAStep)
{
    constexpr float amplitude = 0.5f;
    const float sineStep = amplitude * static_cast<float> (quarlow::dsp::twoPi * 110.0 / rate);

    auto largestStepAroundSwitch = [&] (FilterModel from, FilterModel to, bool snap)
    {
        auto f = makeFilter ({ from, 300.0f, 0.3f });
        const int switchAt = static_cast<int> (rate / 4) + 218; // near a peak of the sine
        float previous = 0.0f, largest = 0.0f;
        for (int n = 0; n < switchAt + 2000; ++n)
        {
            if (n == switchAt)
            {
                f.selectModel (to);
                if (snap)
                    f.snapToCurrentModel();
            }
            const float y = f.process (amplitude * static_cast<float> (std::sin (quarlow::dsp::twoPi * 110.0 * n / rate)));
            if (n > switchAt - 100)
                largest = std::max (largest, std::abs (y - previous));
            previous = y;
        }
        return largest;
    };

    for (auto from : allModels)
        for (auto to : allModels)
        {
            if (from == to)
                continue;
            EXPECT_LT (largestStepAroundSwitch (from, to, false), 3.0f * sineStep) << modelName (from) << " -> " << modelName (to);
        }

    // The same switch without a fade (as a note-on does) shows the step the fade hides.
    EXPECT_GT (largestStepAroundSwitch (FilterModel::ladder, FilterModel::diode, true), 10.0f * sineStep);
}

TEST (VoiceFilter, CrossfadeLastsFiveMillisecondsAtTheRunningRate)
{
    for (auto [sampleRate, expected] : { std::pair { 88200.0, 441 }, std::pair { 96000.0, 480 }, std::pair { 192000.0, 960 } })
    {
        VoiceFilter f;
        f.prepare (sampleRate);
        EXPECT_EQ (f.getCrossfadeLength(), expected);

        f.selectModel (FilterModel::state);
        int samples = 0;
        while (f.isCrossfading())
        {
            f.process (0.0f);
            ++samples;
        }
        EXPECT_EQ (samples, expected);
    }
}

// Ladder to diode, then diode to state 2 ms later: the first fade plays to its end, then the
// second starts at once. A third request during the first fade replaces the pending one, and
// asking for the model already fading in drops it.
TEST (VoiceFilter, ModelChangesDuringAFadeWaitForItsEnd)
{
    VoiceFilter f;
    f.prepare (rate);
    const int length = f.getCrossfadeLength();
    const int twoMs = static_cast<int> (0.002 * rate);

    f.selectModel (FilterModel::diode);
    for (int n = 0; n < twoMs; ++n)
        f.process (0.0f);
    f.selectModel (FilterModel::state);
    EXPECT_EQ (f.getModel(), FilterModel::diode);
    EXPECT_TRUE (f.hasPendingModel());

    for (int n = twoMs; n < length - 1; ++n)
        f.process (0.0f);
    EXPECT_EQ (f.getModel(), FilterModel::diode);
    EXPECT_EQ (f.getOldModel(), FilterModel::ladder);

    f.process (0.0f); // the first fade's last sample starts the second fade
    EXPECT_EQ (f.getModel(), FilterModel::state);
    EXPECT_EQ (f.getOldModel(), FilterModel::diode);
    EXPECT_TRUE (f.isCrossfading());
    EXPECT_FALSE (f.hasPendingModel());

    for (int n = 0; n < length; ++n)
        f.process (0.0f);
    EXPECT_FALSE (f.isCrossfading());
    EXPECT_EQ (f.getModel(), FilterModel::state);

    // Latest request wins; re-asking for the model fading in cancels.
    f.selectModel (FilterModel::ladder);
    f.selectModel (FilterModel::diode);
    f.selectModel (FilterModel::phase);
    f.process (0.0f);
    for (int n = 1; n < length; ++n)
        f.process (0.0f);
    EXPECT_EQ (f.getModel(), FilterModel::phase);
    EXPECT_EQ (f.getOldModel(), FilterModel::ladder);

    f.selectModel (FilterModel::diode);
    f.selectModel (FilterModel::phase);
    EXPECT_FALSE (f.hasPendingModel());
}

TEST (VoiceFilter, NoteOnSnapEndsTheFadeOnTheIncomingModel)
{
    VoiceFilter f;
    f.prepare (rate);

    // Steady: the change applies at once.
    f.selectModel (FilterModel::diode);
    f.snapToCurrentModel();
    EXPECT_EQ (f.getModel(), FilterModel::diode);
    EXPECT_FALSE (f.isCrossfading());

    // Fading: the request made with the snap is dropped; the next selection fades to it.
    f.selectModel (FilterModel::state);
    f.process (0.0f);
    f.selectModel (FilterModel::phase);
    f.snapToCurrentModel();
    EXPECT_EQ (f.getModel(), FilterModel::state);
    EXPECT_FALSE (f.isCrossfading());
    EXPECT_FALSE (f.hasPendingModel());
    f.selectModel (FilterModel::phase);
    EXPECT_EQ (f.getModel(), FilterModel::phase);
    EXPECT_TRUE (f.isCrossfading());
}

TEST (VoiceFilter, ResetClearsStateAndFadeButKeepsSettings)
{
    auto f = makeFilter ({ FilterModel::ladder, 500.0f, 0.7f });
    auto fresh = makeFilter ({ FilterModel::state, 500.0f, 0.7f });

    Noise noise;
    for (int n = 0; n < 5000; ++n)
        f.process (noise.next());
    f.selectModel (FilterModel::state);
    f.process (0.1f);
    f.selectModel (FilterModel::diode);
    f.reset();

    EXPECT_FALSE (f.isCrossfading());
    EXPECT_FALSE (f.hasPendingModel());
    EXPECT_EQ (f.getModel(), FilterModel::state);
    for (int n = 0; n < 2000; ++n)
    {
        const float x = noise.next();
        ASSERT_EQ (f.process (x), fresh.process (x)) << n;
    }
}

// Thirty seconds of silence after a loud burst: no subnormal or NaN sample, and below full
// resonance the ringing dies away to exact zero. (At full resonance the diode ladder, and the
// ladder at high cutoffs, keep oscillating on their own: that is their sound, not a fault.)
// Run with subnormals enabled, as a host thread may be.
TEST (VoiceFilter, SilenceDecaysWithoutSubnormals)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
    juce::FloatVectorOperations::enableFlushToZeroMode (false);

    for (auto model : allModels)
        for (float resonance : { 0.0f, 0.5f, 1.0f })
            for (float cutoff : { 20.0f, 2000.0f, 20000.0f })
            {
                auto f = makeFilter ({ model, cutoff, resonance, 0.5f, 1.0f, 0.5f });
                Noise noise;
                for (int n = 0; n < static_cast<int> (rate / 10); ++n)
                    f.process (noise.next());

                int subnormals = 0;
                float y = 0.0f;
                for (int n = 0; n < static_cast<int> (30 * rate); ++n)
                {
                    y = f.process (0.0f);
                    ASSERT_FALSE (std::isnan (y));
                    subnormals += isSubnormal (y) ? 1 : 0;
                }
                EXPECT_EQ (subnormals, 0) << modelName (model) << " reso " << resonance << " cutoff " << cutoff;
                if (resonance < 1.0f)
                {
                    EXPECT_EQ (y, 0.0f) << modelName (model) << " reso " << resonance << " cutoff " << cutoff;
                }
            }
}

// The voice runs its filters unflushed through a block and flushes after it. Once the states
// have grown out of the flush range that is `process` to the bit; in silence the states still
// come to exact zero, which is what lets the voice's two sides fall back into lockstep.
TEST (VoiceFilter, UnflushedStretchesMatchProcessAndComeToRest)
{
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
    juce::FloatVectorOperations::enableFlushToZeroMode (false);
    constexpr int stretch = 256;
    for (auto model : allModels)
        for (float resonance : { 0.0f, 0.5f })
            for (float cutoff : { 20.0f, 2000.0f, 20000.0f })
            {
                const auto where = [&]
                { return std::string (modelName (model)) + " reso " + std::to_string (resonance) + " cutoff " + std::to_string (cutoff); };
                auto flushed = makeFilter ({ model, cutoff, resonance, 0.5f, 1.0f, 0.5f });
                Noise noise;
                for (int n = 0; n < static_cast<int> (rate / 10); ++n) // the states leave the flush range
                    flushed.process (noise.next());
                auto unflushed = flushed;

                int mismatches = 0;
                float last = 1.0f;
                for (int n = 0; n < static_cast<int> (30 * rate); ++n)
                {
                    const bool loud = n < static_cast<int> (rate / 10);
                    const float x = loud ? noise.next() : 0.0f;
                    const float expected = flushed.process (x);
                    last = unflushed.processUnflushed (x);
                    mismatches += loud && ! (last == expected) ? 1 : 0;
                    if ((n + 1) % stretch == 0)
                        unflushed.flushTinyStates();
                }
                EXPECT_EQ (mismatches, 0) << where();
                EXPECT_EQ (last, 0.0f) << where();
                EXPECT_TRUE (unflushed.hasSameStateAs (flushed)) << where();
            }
}

TEST (VoiceFilter, ProcessingAndControlUpdatesAllocateNothing)
{
    auto f = makeFilter ({ FilterModel::ladder, 1000.0f, 0.5f });
    Noise noise;

    quarlow::test::AllocationGuard guard;
    for (int n = 0; n < 20000; ++n)
    {
        if (n % 2 == 0)
        {
            f.setCutoff (500.0f + static_cast<float> (n % 3000));
            f.setResonance (static_cast<float> (n % 100) / 100.0f);
            f.setPhaseSpread (static_cast<float> (n % 7) / 7.0f);
            f.setPhaseMix (0.5f);
            f.setPhaseNotchDepth (1.0f);
        }
        if (n % 2000 == 0)
            f.selectModel (static_cast<FilterModel> ((n / 2000) % 4));
        f.process (noise.next());
    }
    f.reset();
    EXPECT_EQ (guard.allocations(), 0u);
}
