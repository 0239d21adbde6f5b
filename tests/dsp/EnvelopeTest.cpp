#include "dsp/envelopes/Envelope.h"
#include "dsp/envelopes/FloatAdsr.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <algorithm>
#include <vector>

using quarlow::dsp::Envelope;
using quarlow::dsp::FloatAdsr;
using Parameters = juce::ADSR::Parameters;

namespace
{
enum class Stage
{
    attack,
    decay,
    release
};

const char* stageName (Stage s)
{
    return s == Stage::attack ? "attack" : s == Stage::decay ? "decay" : "release";
}

// Samples the stage takes: attack from 0 until the level reaches 1, decay from 1 until it
// reaches the sustain level, release from the sustain level until the envelope is idle.
long measureStageSamples (Stage stage, float seconds, double sampleRate)
{
    constexpr float sustain = 0.25f;
    Envelope env;
    env.setSampleRate (sampleRate);
    long n = 0;
    switch (stage)
    {
        case Stage::attack:
            env.setParameters ({ seconds, 0.1f, 1.0f, 0.1f });
            env.noteOn();
            do
                ++n;
            while (env.getNextSample() < 1.0f);
            break;
        case Stage::decay:
            env.setParameters ({ 0.0f, seconds, sustain, 0.1f });
            env.noteOn();
            do
                ++n;
            while (env.getNextSample() > sustain);
            break;
        case Stage::release:
            env.setParameters ({ 0.0f, 0.0f, sustain, seconds });
            env.noteOn();
            env.getNextSample();
            env.noteOff();
            while (env.isActive())
            {
                env.getNextSample();
                ++n;
            }
            break;
    }
    return n;
}
} // namespace

// Stage lengths within one sample of time x sample rate, from a millisecond to ten seconds.
TEST (Envelope, StageTimesAreExactToOneSample)
{
    struct Row
    {
        Stage stage;
        float seconds;
    };
    const Row rows[] {
        { Stage::attack, 0.001f }, { Stage::attack, 0.05f }, { Stage::attack, 0.5f }, { Stage::attack, 2.0f }, { Stage::attack, 10.0f },
        { Stage::decay, 0.001f },  { Stage::decay, 0.01f },  { Stage::decay, 1.0f },  { Stage::decay, 5.0f },  { Stage::decay, 10.0f },
        { Stage::release, 0.005f }, { Stage::release, 0.3f }, { Stage::release, 3.0f }, { Stage::release, 10.0f },
    };

    for (double sampleRate : { 44100.0, 96000.0 })
        for (const auto& row : rows)
        {
            const double expected = static_cast<double> (row.seconds) * sampleRate;
            EXPECT_NEAR (static_cast<double> (measureStageSamples (row.stage, row.seconds, sampleRate)), expected, 1.0)
                << stageName (row.stage) << " " << row.seconds << " s at " << sampleRate << " Hz";
        }
}

// Same stage logic as the framework envelope: zero-length stages are skipped, a retrigger
// continues from the present level, a zero release ends at once. Short stages, where the
// framework's own rounding is negligible, must agree sample by sample.
TEST (Envelope, FollowsTheFrameworkEnvelopesStageLogic)
{
    struct Script
    {
        Parameters parameters;
        int noteOffAt, retriggerAt, length;
    };
    const Script scripts[] {
        { { 0.002f, 0.003f, 0.5f, 0.004f }, 400, -1, 800 },   // full cycle
        { { 0.0f, 0.003f, 0.5f, 0.004f }, 300, -1, 600 },     // no attack: decay from 1
        { { 0.0f, 0.0f, 0.7f, 0.004f }, 100, -1, 400 },       // straight to sustain
        { { 0.002f, 0.003f, 0.5f, 0.0f }, 300, -1, 400 },     // no release: silent at once
        { { 0.004f, 0.003f, 0.6f, 0.004f }, 80, -1, 400 },    // released during the attack
        { { 0.002f, 0.003f, 0.5f, 0.005f }, 300, 400, 900 },  // retriggered during the release
        { { 0.002f, 0.0f, 0.4f, 0.003f }, 300, -1, 600 },     // no decay: attack then sustain
    };

    for (const auto& script : scripts)
    {
        Envelope ours;
        juce::ADSR theirs;
        for (double sampleRate : { 44100.0, 96000.0 })
        {
            ours.reset();
            theirs.reset();
            ours.setSampleRate (sampleRate);
            theirs.setSampleRate (sampleRate);
            ours.setParameters (script.parameters);
            theirs.setParameters (script.parameters);
            ours.noteOn();
            theirs.noteOn();
            for (int n = 0; n < script.length; ++n)
            {
                if (n == script.noteOffAt)
                {
                    ours.noteOff();
                    theirs.noteOff();
                }
                if (n == script.retriggerAt)
                {
                    ours.noteOn();
                    theirs.noteOn();
                }
                ASSERT_NEAR (ours.getNextSample(), theirs.getNextSample(), 2.0e-4f) << "sample " << n << " at " << sampleRate;
                ASSERT_EQ (ours.isActive(), theirs.isActive()) << "sample " << n;
            }
        }
    }
}

// New parameters during a held note move the running stage's rate without a restart.
TEST (Envelope, RetimingARunningStageKeepsItsLevel)
{
    constexpr double sampleRate = 48000.0;
    Envelope env;
    env.setSampleRate (sampleRate);
    env.setParameters ({ 1.0f, 0.1f, 0.5f, 0.2f });
    env.noteOn();

    float level = 0.0f;
    for (int n = 0; n < 12000; ++n) // a quarter of the way up
        level = env.getNextSample();
    EXPECT_NEAR (level, 0.25f, 1.0e-6f);

    env.setParameters ({ 0.5f, 0.1f, 0.5f, 0.2f }); // now 1/24000 per sample
    EXPECT_NEAR (env.getNextSample(), 0.25f + 1.0f / 24000.0f, 1.0e-6f);
    long n = 1;
    while (env.getNextSample() < 1.0f)
        ++n;
    EXPECT_NEAR (static_cast<double> (n + 1), 18000.0, 1.0);

    // In sustain, a new release time applies to the next note-off.
    for (int k = 0; k < 10000; ++k)
        env.getNextSample();
    env.setParameters ({ 0.5f, 0.1f, 0.5f, 1.0f });
    EXPECT_FLOAT_EQ (env.getNextSample(), 0.5f);
    env.noteOff();
    long releaseSamples = 0;
    while (env.isActive())
    {
        env.getNextSample();
        ++releaseSamples;
    }
    EXPECT_NEAR (static_cast<double> (releaseSamples), sampleRate, 1.0);
}

// A release whose time changes midway goes on from where it is, at the pace of the new time
// measured from the level it started at. (Rating it from the sustain level, 0 here, would end
// it in one sample: a click.) Both envelopes do so; the float one's sum drifts by about a
// tenth of a percent of its level, some tens of samples over its stages here.
template <typename Env>
void expectRetimedReleaseContinuesFromItsLevel (float levelOff, double samplesOff)
{
    constexpr double sampleRate = 48000.0;
    struct Row
    {
        float newRelease;
        double remainingSeconds; // of 0.375 at 0.5 per newRelease seconds
    };
    for (const auto row : { Row { 2.0f, 1.5 }, Row { 1.01f, 0.7575 }, Row { 0.5f, 0.375 } })
    {
        Env env;
        env.setSampleRate (sampleRate);
        env.setParameters ({ 0.0f, 2.0f, 0.0f, 1.0f });
        env.noteOn();
        for (int n = 0; n < 48000; ++n) // halfway down the decay
            env.getNextSample();
        env.noteOff(); // from 0.5 over 1 s

        float previous = 0.0f;
        for (int n = 0; n < 12000; ++n)
            previous = env.getNextSample();
        EXPECT_NEAR (previous, 0.375f, levelOff);

        env.setParameters ({ 0.0f, 2.0f, 0.0f, row.newRelease });
        long n = 0;
        float largestStep = 0.0f;
        while (env.isActive() && n < 1000000)
        {
            const float v = env.getNextSample();
            largestStep = std::max (largestStep, std::abs (v - previous));
            previous = v;
            ++n;
        }
        EXPECT_LT (largestStep, 1.0e-4f) << row.newRelease;
        EXPECT_NEAR (static_cast<double> (n), row.remainingSeconds * sampleRate, samplesOff) << row.newRelease;
    }
}

TEST (Envelope, RetimingARunningReleaseContinuesFromItsLevel)
{
    expectRetimedReleaseContinuesFromItsLevel<Envelope> (1.0e-5f, 1.0);
}

TEST (FloatAdsr, RetimingARunningReleaseContinuesFromItsLevel)
{
    expectRetimedReleaseContinuesFromItsLevel<FloatAdsr> (1.0e-3f, 0.002 * 48000.0);
}

// The voice hands the envelope its settings again at every note-on. A note that comes while a
// release with a sustain of 0 still falls attacks from where the release stands, as it does
// without that refresh, rather than from 0.
TEST (FloatAdsr, ANoteDuringAReleaseAttacksFromItsLevel)
{
    constexpr double sampleRate = 96000.0;
    const Parameters pluck { 0.005f, 0.2f, 0.0f, 0.3f };
    FloatAdsr env;
    env.setSampleRate (sampleRate);
    env.setParameters (pluck);
    env.noteOn();
    float level = 0.0f;
    for (int n = 0; n < 4800; ++n) // into the decay
        level = env.getNextSample();
    env.noteOff();
    for (int n = 0; n < 960; ++n) // 10 ms into the release
        level = env.getNextSample();
    ASSERT_GT (level, 0.5f);

    env.setParameters (pluck);
    env.noteOn();
    EXPECT_NEAR (env.getNextSample(), level + 1.0f / (0.005f * 96000.0f), 1.0e-5f);
}

TEST (Envelope, IgnoresAnUnusableSampleRate)
{
    Envelope env;
    env.setSampleRate (1000.0);
    env.setSampleRate (0.0);
    env.setSampleRate (-1.0);
    env.setParameters ({ 0.008f, 0.1f, 1.0f, 0.1f }); // 8 samples at the last usable rate
    env.noteOn();
    int n = 1;
    while (env.getNextSample() < 1.0f)
        ++n;
    EXPECT_NEAR (n, 8, 1);
}

TEST (Envelope, RunningAndRetimingAllocateNothing)
{
    Envelope env;
    env.setSampleRate (48000.0);
    quarlow::test::AllocationGuard guard;
    env.setParameters ({ 0.01f, 0.02f, 0.5f, 0.03f });
    env.noteOn();
    for (int n = 0; n < 5000; ++n)
    {
        if (n % 64 == 0)
            env.setParameters ({ 0.01f + static_cast<float> (n) * 1.0e-6f, 0.02f, 0.5f, 0.03f });
        if (n == 3000)
            env.noteOff();
        env.getNextSample();
    }
    env.reset();
    EXPECT_EQ (guard.allocations(), 0u);
}

// A block rendered at once gives each value sample-by-sample stepping gives, to the bit, with
// every stage boundary wherever it falls in the block; stopping at idle ends the block right
// after the value at which stepping falls idle. Advancing over the same blocks gives each
// block's last value and leaves the same state.
TEST (Envelope, RenderingABlockEqualsSteppingSampleBySample)
{
    struct Script
    {
        const char* name;
        Parameters parameters;
        int noteOffAt; // a block boundary
        int blockLength, length;
        bool stopAtIdle;
    };
    const Script scripts[] {
        { "full cycle in odd blocks", { 0.002f, 0.003f, 0.5f, 0.004f }, 385, 35, 800, false },
        { "full cycle, stopping at idle", { 0.002f, 0.003f, 0.5f, 0.004f }, 385, 35, 800, true },
        { "no attack: decay from 1", { 0.0f, 0.003f, 0.5f, 0.004f }, 320, 64, 700, true },
        { "straight to sustain", { 0.0f, 0.0f, 0.7f, 0.004f }, 96, 32, 600, true },
        { "sustain at zero", { 0.001f, 0.002f, 0.0f, 0.003f }, 256, 32, 600, true },
        { "released during the attack", { 0.004f, 0.003f, 0.6f, 0.004f }, 80, 16, 500, true },
        { "no decay: attack then sustain", { 0.002f, 0.0f, 0.4f, 0.003f }, 300, 100, 600, false },
        { "no release: idle at the note-off", { 0.002f, 0.003f, 0.5f, 0.0f }, 256, 64, 512, true },
        { "one sample per block", { 0.0005f, 0.0005f, 0.3f, 0.0005f }, 100, 1, 250, true },
        { "stage ends off every fourth sample, long blocks", { 0.00211f, 0.00323f, 0.45f, 0.00437f }, 512, 256, 1024, true },
    };

    for (const auto& script : scripts)
    {
        Envelope stepped, rendered, advanced;
        for (auto* env : { &stepped, &rendered, &advanced })
        {
            env->setSampleRate (48000.0);
            env->setParameters (script.parameters);
            env->noteOn();
        }
        std::vector<float> block ((size_t) script.blockLength), lastOnly ((size_t) script.blockLength, -1.0f);
        for (int start = 0; start < script.length; start += script.blockLength)
        {
            if (start == script.noteOffAt)
            {
                stepped.noteOff();
                rendered.noteOff();
                advanced.noteOff();
            }
            const int count = std::min (script.blockLength, script.length - start);
            const int written = rendered.render (block.data(), count, script.stopAtIdle);
            if (written > 0)
            {
                advanced.advance (lastOnly.data(), written);
                const auto at = (std::size_t) written - 1;
                ASSERT_EQ (std::memcmp (&lastOnly[at], &block[at], sizeof (float)), 0)
                    << script.name << ", block at " << start << ": " << lastOnly[at] << " advanced, " << block[at] << " rendered";
                ASSERT_EQ (advanced.isActive(), rendered.isActive()) << script.name << ", block at " << start;
            }
            int expected = count;
            for (int k = 0; k < count; ++k)
            {
                const bool wasActive = stepped.isActive();
                const float value = stepped.getNextSample();
                ASSERT_EQ (std::memcmp (&value, &block[(size_t) k], sizeof (float)), 0)
                    << script.name << ", sample " << start + k << ": " << value << " stepped, " << block[(size_t) k] << " rendered";
                if (script.stopAtIdle && wasActive && ! stepped.isActive())
                {
                    expected = k + 1;
                    break;
                }
            }
            ASSERT_EQ (written, expected) << script.name << ", block at " << start;
            ASSERT_EQ (rendered.isActive(), stepped.isActive()) << script.name << ", block at " << start;
        }
    }
}

// A running stage stepped by someone else (its Run: the level takes the step while the stage's
// own test holds), handed back and rendered on from there gives every value, length and state
// that rendering the block gives: the stage's end wherever it falls, exact hits of a bound
// included (rates of 1/8 at 1024 Hz), in both arithmetics. The run takes at most `runLength`
// values of a block, as a caller stepping in eights stops short of a stage's end.
namespace
{
template <typename Env>
void expectRunsSteppedOutsideToRender (const char* name, double sampleRate, const Parameters& parameters, int noteOffAt, int blockLength,
                                       int runLength, int length)
{
    Env rendered, ran;
    for (auto* env : { &rendered, &ran })
    {
        env->setSampleRate (sampleRate);
        env->setParameters (parameters);
        env->noteOn();
    }
    std::vector<float> expected ((size_t) blockLength), actual ((size_t) blockLength);
    for (int start = 0; start < length; start += blockLength)
    {
        if (start == noteOffAt)
        {
            rendered.noteOff();
            ran.noteOff();
        }
        const int count = std::min (blockLength, length - start);
        const int written = rendered.render (expected.data(), count, true);
        int from = 0;
        if (ran.isRunning())
        {
            const auto run = ran.run();
            auto level = run.level;
            for (; from < std::min (runLength, count); ++from)
            {
                const auto next = level + run.step;
                if (run.sign * next >= run.signedBound)
                    break;
                actual[(size_t) from] = static_cast<float> (next);
                level = next;
            }
            ran.takeRunLevel (level);
        }
        ASSERT_EQ (ran.renderFrom (actual.data(), from, count, true), written) << name << ", block at " << start;
        for (int k = 0; k < written; ++k)
            ASSERT_EQ (std::memcmp (&actual[(size_t) k], &expected[(size_t) k], sizeof (float)), 0)
                << name << ", sample " << start + k << " (" << from << " by the run): " << actual[(size_t) k] << " instead of " << expected[(size_t) k];
        ASSERT_EQ (ran.isActive(), rendered.isActive()) << name << ", block at " << start;
    }
}
} // namespace

TEST (Envelope, RunsSteppedOutsideRenderOnAsRendered)
{
    struct Script
    {
        const char* name;
        double sampleRate;
        Parameters parameters;
        int noteOffAt, blockLength, runLength, length;
    };
    const Script scripts[] {
        { "exact hits, runs of eight", 1024.0, { 0.0078125f, 0.00390625f, 0.5f, 0.00390625f }, 24, 8, 8, 64 },
        { "exact hits, odd blocks and runs", 1024.0, { 0.0078125f, 0.00390625f, 0.5f, 0.00390625f }, 21, 7, 5, 64 },
        { "full cycle, runs cut short", 48000.0, { 0.002f, 0.003f, 0.5f, 0.004f }, 384, 64, 40, 800 },
        { "full cycle, whole blocks", 48000.0, { 0.002f, 0.003f, 0.5f, 0.004f }, 384, 64, 64, 800 },
        { "sustain at zero", 48000.0, { 0.001f, 0.002f, 0.0f, 0.003f }, 256, 32, 32, 600 },
        { "released during the attack", 48000.0, { 0.004f, 0.003f, 0.6f, 0.004f }, 80, 16, 16, 500 },
        { "stage ends off every fourth sample", 48000.0, { 0.00211f, 0.00323f, 0.45f, 0.00437f }, 512, 256, 256, 1024 },
    };
    for (const auto& s : scripts)
    {
        expectRunsSteppedOutsideToRender<Envelope> (s.name, s.sampleRate, s.parameters, s.noteOffAt, s.blockLength, s.runLength, s.length);
        expectRunsSteppedOutsideToRender<FloatAdsr> (s.name, s.sampleRate, s.parameters, s.noteOffAt, s.blockLength, s.runLength, s.length);
    }
}

// The oscillators' DCW envelope: the framework's envelope in its own float arithmetic.
namespace
{
std::uint32_t floatBitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

// Plays the framework's envelope and ours through the same random script of notes, parameter
// changes, resets and runs of values, ours alternately value by value and in runs of random
// lengths: every value must be the framework's to the bit. The one place where ours departs
// from it on purpose, new parameters during a release, is left out of the script.
void expectSameAsFramework (const std::vector<Parameters>& settings, double sampleRate, unsigned seed)
{
    juce::ADSR reference;
    FloatAdsr ours;
    reference.setSampleRate (sampleRate);
    ours.setSampleRate (sampleRate);
    reference.setParameters (settings[0]);
    ours.setParameters (settings[0]);

    std::mt19937 random (seed);
    std::vector<float> run;
    long position = 0;
    bool released = false;
    for (int event = 0; event < 400; ++event)
    {
        switch (random() % 6)
        {
            case 0:
            case 1:
                reference.noteOn();
                ours.noteOn();
                released = false;
                break;
            case 2:
                reference.noteOff();
                ours.noteOff();
                released = true;
                break;
            case 3:
            {
                const auto& p = settings[random() % settings.size()];
                if (released && ours.isActive())
                    break;
                reference.setParameters (p);
                ours.setParameters (p);
                break;
            }
            case 4:
                if (random() % 8 == 0)
                {
                    reference.reset();
                    ours.reset();
                }
                break;
            default:
                break;
        }

        const int length = static_cast<int> (random() % 3000);
        run.assign (static_cast<std::size_t> (length), -7.0f);
        const bool byRun = event % 2 == 0;
        if (byRun)
            ours.render (run.data(), length, false);
        for (int i = 0; i < length; ++i, ++position)
        {
            const float expected = reference.getNextSample();
            const float actual = byRun ? run[(std::size_t) i] : ours.getNextSample();
            ASSERT_EQ (floatBitsOf (actual), floatBitsOf (expected)) << "seed " << seed << ", value " << position << (byRun ? " (run)" : " (single)")
                                                           << ": " << actual << " instead of " << expected;
        }
        ASSERT_EQ (ours.isActive(), reference.isActive()) << "seed " << seed << ", value " << position;
    }
}
} // namespace

TEST (FloatAdsr, GivesTheFrameworkEnvelopesValuesToTheBit)
{
    struct Case
    {
        const char* name;
        double sampleRate;
        std::vector<Parameters> settings;
    };
    const std::vector<Case> cases {
        { "typical times", 96000.0, { { 0.005f, 0.3f, 0.6f, 0.2f }, { 0.01f, 0.1f, 1.0f, 0.1f } } },
        { "no attack, no decay, no release", 88200.0, { { 0.0f, 0.0f, 0.4f, 0.0f }, { 0.0f, 0.05f, 0.0f, 0.0f }, { 0.002f, 0.0f, 0.7f, 0.0f } } },
        { "sustain at the ends", 96000.0, { { 0.001f, 0.02f, 0.0f, 0.01f }, { 0.001f, 0.02f, 1.0f, 0.01f } } },
        // A step too small to move a level near 1: the float sum stands still in the stage.
        { "very long stages", 192000.0, { { 30.0f, 60.0f, 0.999f, 40.0f }, { 20.0f, 0.001f, 0.5f, 25.0f } } },
        { "single-value stages", 96000.0, { { 1.0e-6f, 1.0e-6f, 0.3f, 1.0e-6f }, { 0.0001f, 0.0001f, 0.9f, 0.0001f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (unsigned seed = 1; seed <= 6; ++seed)
            expectSameAsFramework (c.settings, c.sampleRate, seed);
    }
}
