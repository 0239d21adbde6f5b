#include "BlockFormCheck.h"
#include "DriveFxMeasurement.h"
#include "dsp/effects/ModFx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::pi;
using quarlow::test::drivefx::sineGainDb;

qd::ModFx makeUnit (int mode, double rate, float depth, float feedback = 0.0f, float mix = 1.0f, float lfoHz = 1.0f)
{
    qd::ModFx unit;
    unit.prepare (rate);
    unit.setEnabled (true);
    unit.setMode (mode);
    unit.setRate (lfoHz);
    unit.setDepth (depth);
    unit.setFeedback (feedback);
    unit.setMix (mix);
    return unit;
}

// A slow ramp through the line reveals the delay exactly: linear interpolation of a ramp is
// exact, so the flanger's wet output (feedback 0, mix 1) is the ramp d samples ago.
std::vector<double> flangerDelays (float phaseOffset, double rate, int length)
{
    auto unit = makeUnit (qd::ModFx::flanger, rate, 1.0f);
    unit.setPhaseOffset (phaseOffset);
    constexpr double slope = 1.0e-4;
    std::vector<double> delays;
    for (int n = 0; n < length; ++n)
    {
        const float y = unit.process (static_cast<float> (n * slope));
        delays.push_back (n - y / slope);
    }
    return delays;
}
} // namespace

TEST (ModFx, DelayLineIsAPowerOfTwoHoldingFortyMilliseconds)
{
    struct Row
    {
        double rate;
        int size;
    };
    for (const auto& row : { Row { 44100.0, 2048 }, Row { 48000.0, 2048 }, Row { 96000.0, 4096 },
                             Row { 192000.0, 8192 }, Row { 0.0, 2048 }, Row { -48000.0, 2048 } })
    {
        qd::ModFx unit;
        unit.prepare (row.rate);
        EXPECT_EQ (unit.getDelayLineSize(), row.size) << row.rate;
        EXPECT_EQ (unit.getSampleRate(), row.rate > 0.0 ? row.rate : 44100.0);
    }

    qd::ModFx unprepared; // nothing to read or write before prepare
    unprepared.setEnabled (true);
    unprepared.setMix (1.0f);
    EXPECT_EQ (unprepared.readDelay (10.0f), 0.0f);
    EXPECT_EQ (unprepared.process (0.5f), 0.0f) << "the chorus' wet side reads the empty line";
}

TEST (ModFx, ChorusAtZeroDepthDelaysEighteenMilliseconds)
{
    auto unit = makeUnit (qd::ModFx::chorus, 48000.0, 0.0f);
    std::vector<float> out;
    for (int n = 0; n < 2000; ++n)
        out.push_back (unit.process (n == 0 ? 1.0f : 0.0f));
    const auto peak = std::max_element (out.begin(), out.end()) - out.begin();
    EXPECT_EQ (peak, 864);
    EXPECT_EQ (out[863], 0.0f);
    // The wet side is toned by a one-pole at 4 kHz and softly limited.
    const double toneCoefficient = 1.0 - std::exp (-2.0 * pi * 4000.0 / 48000.0);
    EXPECT_NEAR (out[864], 0.85 * std::tanh (1.2 * toneCoefficient), 1.0e-6);
}

TEST (ModFx, ChorusAtFullDepthSweepsFromTenToTwentySixMilliseconds)
{
    constexpr double rate = 48000.0;
    auto unit = makeUnit (qd::ModFx::chorus, rate, 1.0f);
    constexpr double slope = 1.0e-5;
    // The tone one-pole lags a ramp by (1 - c) / c samples.
    const double c = 1.0 - std::exp (-2.0 * pi * 4000.0 / rate);
    double shortest = 1.0e9, longest = 0.0;
    for (int n = 0; n < 48000; ++n)
    {
        const float y = unit.process (static_cast<float> (n * slope));
        if (n < 2000)
            continue;
        const double s = std::atanh (y / 0.85) / 1.2;
        const double delay = n - s / slope - (1.0 - c) / c;
        shortest = std::min (shortest, delay);
        longest = std::max (longest, delay);
    }
    EXPECT_NEAR (shortest, 480.0, 1.0);
    EXPECT_NEAR (longest, 1248.0, 1.0);
}

TEST (ModFx, FlangerSweepsAroundFourMillisecondsAndTheRightUnitLeadsByAQuarterCycle)
{
    constexpr double rate = 48000.0;
    const auto left = flangerDelays (0.0f, rate, 48000);
    const auto right = flangerDelays (1.5707964f, rate, 48000);

    for (int n = 485; n < 48000; n += 97)
    {
        const double expectedLeft = (3.5 * std::sin (2.0 * pi * n / rate) + 4.0) * 0.001 * rate;
        const double expectedRight = (3.5 * std::cos (2.0 * pi * n / rate) + 4.0) * 0.001 * rate;
        ASSERT_NEAR (left[(size_t) n], expectedLeft, 0.05) << n;
        ASSERT_NEAR (right[(size_t) n], expectedRight, 0.05) << n;
    }
    // A quarter cycle later the left unit arrives where the right one was.
    EXPECT_NEAR (left[12000 + 3000], right[3000], 0.05);
}

TEST (ModFx, FlangerFeedbackCannotBuildUp)
{
    auto unit = makeUnit (qd::ModFx::flanger, 48000.0, 1.0f, 5.0f, 1.0f, 0.3f);
    EXPECT_EQ (unit.getFeedback(), 0.95f);
    unsigned seed = 7u;
    float peak = 0.0f;
    for (int n = 0; n < 480000; ++n)
        peak = std::max (peak, std::abs (unit.process (quarlow::test::drivefx::noiseSample (seed))));
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LE (peak, 2.0f) << "what the line holds is at most tanh(.) + |x|";
}

// A static phaser (depth 0) sums the input with four first-order allpasses at 0.5, 0.85, 1.2
// and 1.6 times e^6.765 Hz: measured against that transfer function, with its two notches.
TEST (ModFx, PhaserAtRestMatchesDryPlusFourAllpasses)
{
    constexpr double rate = 48000.0;
    const double centre = std::exp (6.7650003);
    auto response = [&] (double f) {
        const std::complex<double> zInv = std::polar (1.0, -2.0 * pi * f / rate);
        std::complex<double> chain = 1.0;
        for (double ratio : { 0.5, 0.85, 1.2, 1.6 })
        {
            const double t = std::tan (pi * ratio * centre / rate);
            const double b = (1.0 - t) / (1.0 + t);
            chain *= (zInv - b) / (1.0 - b * zInv);
        }
        return std::abs (1.0 + chain);
    };

    for (double f : { 30.0, 150.0, 400.0, 867.0, 1500.0, 3000.0, 8000.0, 16000.0 })
    {
        auto unit = makeUnit (qd::ModFx::phaser, rate, 0.0f);
        const double measured = std::pow (10.0, sineGainDb ([&] (float x) { return unit.process (x); }, f, rate) / 20.0);
        EXPECT_NEAR (measured, response (f), 2.0e-4) << f << " Hz";
    }

    double deepest = 1.0e9;
    double deepestFrequency = 0.0;
    for (double f = 100.0; f < 4000.0; f *= 1.01)
        if (response (f) < deepest)
        {
            deepest = response (f);
            deepestFrequency = f;
        }
    auto unit = makeUnit (qd::ModFx::phaser, rate, 0.0f);
    EXPECT_LT (sineGainDb ([&] (float x) { return unit.process (x); }, deepestFrequency, rate), -25.0)
        << "a notch near " << deepestFrequency << " Hz";
}

// The swept phaser against a model that takes its four coefficients exactly, in double, at
// every sample. The unit computes them exactly only every few samples and moves them in
// straight lines in between, and runs in float: the bound per row is what that may cost at
// most, 70 dB and more below the signal and far below hearing (a coefficient off by 1e-5
// moves a notch by a small fraction of a cent). Rows cover the slow sweep of a bass patch, the
// fastest and deepest sweep at low and high rates, full feedback (which amplifies any
// coefficient error), the right unit's quarter-cycle lead, and a unit that runs as a chorus
// for a while between phaser stretches, whose coefficients must then be taken anew.
TEST (ModFx, SweptPhaserFollowsExactCoefficientsPerSample)
{
    struct Row
    {
        double rate;
        float lfoHz, depth, feedback, phaseOffset;
        int chorusFrom, chorusTo; // the samples in which the unit runs as a chorus
        double maxError;
    };
    const Row rows[] = {
        { 48000.0, 0.6f, 0.5f, 0.0f, 0.0f, 0, 0, 4.0e-6 },
        { 48000.0, 8.0f, 1.0f, 0.0f, 0.0f, 0, 0, 3.0e-5 },
        { 22050.0, 8.0f, 1.0f, 0.0f, 0.0f, 0, 0, 2.0e-4 },
        { 96000.0, 8.0f, 1.0f, 0.0f, 0.0f, 0, 0, 6.0e-6 },
        { 44100.0, 8.0f, 1.0f, 0.95f, 0.0f, 0, 0, 1.5e-3 },
        { 48000.0, 2.0f, 1.0f, 0.5f, 1.5707964f, 0, 0, 5.0e-6 },
        { 48000.0, 8.0f, 1.0f, 0.0f, 1.5707964f, 1001, 7003, 3.0e-5 },
    };

    for (const auto& row : rows)
    {
        auto unit = makeUnit (qd::ModFx::phaser, row.rate, row.depth, row.feedback, 1.0f, row.lfoHz);
        unit.setPhaseOffset (row.phaseOffset);
        unsigned seed = 5u;
        double x1[4] {}, y1[4] {}, fed = 0.0, worst = 0.0;
        const int length = static_cast<int> (row.rate * 0.6);
        for (int n = 0; n < length; ++n)
        {
            const double x = 0.5 * quarlow::test::drivefx::noiseSample (seed);
            const bool chorus = n >= row.chorusFrom && n < row.chorusTo;
            unit.setMode (chorus ? qd::ModFx::chorus : qd::ModFx::phaser);
            const float y = unit.process (static_cast<float> (x));
            if (chorus)
                continue;

            const double lfo = std::sin (row.phaseOffset + 2.0 * pi * row.lfoHz * n / row.rate);
            const double centre = std::exp (1.245 * row.depth * lfo + 6.765);
            double u = x + row.feedback * fed;
            for (int k = 0; k < 4; ++k)
            {
                constexpr double ratios[4] = { 0.5, 0.85, 1.2, 1.6 };
                const double t = std::tan (pi * std::clamp (ratios[k] * centre, 20.0, 0.45 * row.rate) / row.rate);
                const double b = (1.0 - t) / (1.0 + t);
                const double v = x1[k] - b * u + b * y1[k];
                x1[k] = u;
                y1[k] = v;
                u = v;
            }
            fed = u;
            worst = std::max (worst, std::abs (y - (u + x)));
        }
        EXPECT_LT (worst, row.maxError) << row.rate << " Hz, LFO " << row.lfoHz << " Hz, feedback " << row.feedback
                                        << ", offset " << row.phaseOffset << ", chorus from " << row.chorusFrom;
    }
}

TEST (ModFx, PhaserWithFullFeedbackStaysBounded)
{
    auto unit = makeUnit (qd::ModFx::phaser, 44100.0, 1.0f, 0.95f, 1.0f, 8.0f);
    unsigned seed = 3u;
    float peak = 0.0f;
    for (int n = 0; n < 441000; ++n)
        peak = std::max (peak, std::abs (unit.process (quarlow::test::drivefx::noiseSample (seed))));
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (peak, 60.0f);
}

TEST (ModFx, MixZeroAndDisabledPassTheInputWhileTheTailDecays)
{
    auto unit = makeUnit (qd::ModFx::chorus, 48000.0, 0.5f);
    for (int n = 0; n < 100; ++n)
        unit.process (0.8f);
    EXPECT_FLOAT_EQ (unit.getTailLevel(), 0.8f);

    unit.setMix (0.0f);
    for (float x : { 0.3f, -0.6f, 0.0f })
    {
        const float before = unit.getTailLevel();
        EXPECT_EQ (unit.process (x), x);
        EXPECT_FLOAT_EQ (unit.getTailLevel(), 0.995f * before);
    }

    unit.setMix (1.0f);
    unit.setEnabled (false); // switching off resets
    EXPECT_EQ (unit.getTailLevel(), 0.0f);
    EXPECT_EQ (unit.process (0.4f), 0.4f);
    unit.setEnabled (true);
    EXPECT_EQ (unit.process (0.4f), 0.0f) << "the line and the tone state start empty again";
}

// The line keeps following the input while the mix is at 0; otherwise raising the mix again
// would replay whatever the line held when the mix went down, however long ago.
TEST (ModFx, RaisingTheMixAfterAPauseReplaysNoStaleAudio)
{
    for (int mode : { qd::ModFx::chorus, qd::ModFx::flanger, qd::ModFx::phaser })
    {
        auto unit = makeUnit (mode, 48000.0, 0.5f, 0.5f, 0.5f);
        unsigned seed = 21u;
        for (int n = 0; n < 24000; ++n)
            unit.process (quarlow::test::drivefx::noiseSample (seed));
        unit.setMix (0.0f);
        for (int n = 0; n < 48000; ++n)
            EXPECT_EQ (unit.process (0.0f), 0.0f);
        unit.setMix (0.5f);
        float peak = 0.0f;
        for (int n = 0; n < 4800; ++n)
            peak = std::max (peak, std::abs (unit.process (0.0f)));
        EXPECT_EQ (peak, 0.0f) << "mode " << mode << ": a second of silence went in";
    }
}

TEST (ModFx, TailOutlastsTheNoteUntilTheEchoHasDecayed)
{
    constexpr double rate = 48000.0;
    for (int mode : { qd::ModFx::chorus, qd::ModFx::flanger, qd::ModFx::phaser })
    {
        auto unit = makeUnit (mode, rate, 0.5f, 0.6f);
        for (int n = 0; n < 24000; ++n)
            unit.process (static_cast<float> (0.5 * std::sin (2.0 * pi * 220.0 * n / rate)));
        int lastAudible = 0;
        for (int n = 0; n < 48000; ++n)
        {
            unit.process (0.0f);
            if (unit.getTailLevel() > 1.0e-5f)
                lastAudible = n;
        }
        EXPECT_GT (lastAudible, 2000) << "mode " << mode << ": the tail decays by 0.995 a sample after the last sound";
        EXPECT_LT (lastAudible, 24000) << "mode " << mode;
    }

    // The chorus still sounds its 18 ms echo after the input stops.
    auto unit = makeUnit (qd::ModFx::chorus, rate, 0.0f);
    for (int n = 0; n < 4800; ++n)
        unit.process (0.5f);
    float echo = 0.0f;
    for (int n = 0; n < 800; ++n)
        echo = std::max (echo, std::abs (unit.process (0.0f)));
    EXPECT_GT (echo, 0.3f);
    EXPECT_GE (unit.getTailLevel(), echo * 0.99f);
}

TEST (ModFx, ControlsAreClampedAndNonFiniteValuesIgnored)
{
    qd::ModFx unit;
    unit.setRate (0.0f);
    EXPECT_EQ (unit.getRate(), 0.05f);
    unit.setRate (100.0f);
    EXPECT_EQ (unit.getRate(), 8.0f);
    unit.setDepth (-1.0f);
    EXPECT_EQ (unit.getDepth(), 0.0f);
    unit.setFeedback (1.0f);
    EXPECT_EQ (unit.getFeedback(), 0.95f);
    unit.setMix (2.0f);
    EXPECT_EQ (unit.getMix(), 1.0f);
    unit.setMix (std::nanf (""));
    EXPECT_EQ (unit.getMix(), 1.0f);
    unit.setPhaseOffset (1.5707964f);
    EXPECT_EQ (unit.getPhaseOffset(), 1.5707964f);
}

// The voice runs each unit over a chunk at a time, moving its settings between chunks only.
TEST (ModFx, ABlockGivesWhatItsSamplesGiveOneByOne)
{
    constexpr double rate = 48000.0;
    std::vector<float> input;
    unsigned seed = 7u;
    // Four rounds of blocks: the chorus reads up to 26 ms back, longer than one round.
    constexpr int rounds = 4;
    for (int n = 0; n < quarlow::test::blockform::totalOfBlocks (rounds) + 2560; ++n)
    {
        float x = static_cast<float> (0.6 * std::sin (2.0 * pi * 55.0 * n / rate)) + 0.3f * quarlow::test::drivefx::noiseSample (seed);
        if (n >= 700 && n < 760)
            x = 0.0f; // a gap, as between notes
        else if (n >= 900 && n < 930)
            x *= 5.0f; // loud enough to reach the soft limits' ends
        input.push_back (x);
    }

    struct Row
    {
        const char* name;
        int mode;
        bool prepared;
        bool enabled;
        float mix;      // moved to 0 and back between blocks when above 0
        float feedback;
        bool toggled;   // switched off and on again between blocks
        bool modeMoves; // the mode steps on between blocks
        float phaseOffset = 1.5707964f; // the right unit's, by default
    };
    const Row rows[] = {
        { "chorus", qd::ModFx::chorus, true, true, 0.4f, 0.0f, false, false },
        { "chorus unheard", qd::ModFx::chorus, true, true, 0.0f, 0.0f, false, false },
        { "flanger", qd::ModFx::flanger, true, true, 0.7f, 0.9f, false, false },
        { "flanger unheard", qd::ModFx::flanger, true, true, 0.0f, 0.5f, false, false },
        { "phaser", qd::ModFx::phaser, true, true, 0.5f, 0.95f, false, false },
        { "phaser unheard", qd::ModFx::phaser, true, true, 0.0f, 0.3f, false, false },
        { "switched off", qd::ModFx::chorus, true, false, 0.5f, 0.0f, false, false },
        { "switched off and on", qd::ModFx::phaser, true, true, 0.6f, 0.5f, true, false },
        { "mode moving", qd::ModFx::chorus, true, true, 0.6f, 0.7f, false, true },
        { "chorus before prepare", qd::ModFx::chorus, false, true, 0.5f, 0.0f, false, false },
        { "phaser before prepare", qd::ModFx::phaser, false, true, 0.5f, 0.5f, false, false },
        { "chorus far offset", qd::ModFx::chorus, true, true, 0.5f, 0.0f, false, false, 5000.0f },
        { "flanger offset beyond the sine's reduction", qd::ModFx::flanger, true, true, 0.5f, 0.6f, false, false, -3.0e12f },
    };
    for (const auto& row : rows)
    {
        qd::ModFx unit;
        if (row.prepared)
            unit.prepare (rate);
        unit.setPhaseOffset (row.phaseOffset);
        unit.setMode (row.mode);
        unit.setEnabled (row.enabled);

        const auto move = [&row] (qd::ModFx& fx, int block)
        {
            fx.setRate (0.05f + 0.37f * static_cast<float> (block % 23));
            fx.setDepth (static_cast<float> ((block * 3) % 11) / 10.0f);
            fx.setFeedback (row.feedback * (1.0f - 0.05f * static_cast<float> (block % 13)));
            if (row.mix > 0.0f)
                fx.setMix (block % 3 == 2 ? 0.0f : row.mix);
            if (row.toggled)
                fx.setEnabled (block % 4 != 3);
            if (row.modeMoves)
                fx.setMode ((row.mode + block / 3) % 3);
        };
        const auto sameState = [] (const qd::ModFx& a, const qd::ModFx& b)
        { return quarlow::dsp::sameBits (a.getTailLevel(), b.getTailLevel()); };
        quarlow::test::blockform::expectBlocksMatchSamples (unit, input, move, sameState, row.name, rounds);
    }
}

// The left and right units of a voice run as a pair: two heard phasers, or two heard choruses,
// in one loop, anything else each on its own. Either way each unit gives to the bit what it
// gives sample by sample, and leaves the state to go on from, also when the two are at
// different points of their coefficient segments or lines, and when a loud stretch drives a
// chorus's saturation beyond its table.
TEST (ModFx, APairGivesWhatEachUnitGivesOneByOne)
{
    constexpr double rate = 48000.0;
    const int length = quarlow::test::blockform::totalOfBlocks (2) + 600;
    std::vector<float> leftInput, rightInput;
    unsigned seed = 11u;
    for (int n = 0; n < length; ++n)
    {
        const float l = static_cast<float> (0.6 * std::sin (2.0 * pi * 55.0 * n / rate)) + 0.3f * quarlow::test::drivefx::noiseSample (seed);
        leftInput.push_back (n >= 700 && n < 760 ? 0.0f : l);
        const float r = static_cast<float> (0.5 * std::sin (2.0 * pi * 82.0 * n / rate)) + 0.2f * quarlow::test::drivefx::noiseSample (seed);
        rightInput.push_back (n >= 900 && n < 1300 ? 30.0f * r : r);
    }

    struct Unit
    {
        int mode;
        float mix;
        bool enabled = true;
    };
    struct Row
    {
        const char* name;
        Unit left, right;
        int rightLead; // samples the right unit runs alone first, off the left one's segments
        float rightOffset = 1.5707964f;
    };
    const Row rows[] = {
        { "two phasers", { qd::ModFx::phaser, 0.5f }, { qd::ModFx::phaser, 0.5f }, 0 },
        { "two phasers, segments apart", { qd::ModFx::phaser, 0.7f }, { qd::ModFx::phaser, 0.3f }, 5 },
        { "phaser and chorus", { qd::ModFx::phaser, 0.5f }, { qd::ModFx::chorus, 0.5f }, 0 },
        { "phaser and unheard phaser", { qd::ModFx::phaser, 0.5f }, { qd::ModFx::phaser, 0.0f }, 3 },
        { "phaser and switched off", { qd::ModFx::phaser, 0.5f }, { qd::ModFx::phaser, 0.5f, false }, 0 },
        { "two choruses", { qd::ModFx::chorus, 0.5f }, { qd::ModFx::chorus, 0.5f }, 0 },
        { "two choruses, lines apart", { qd::ModFx::chorus, 0.9f }, { qd::ModFx::chorus, 0.2f }, 37 },
        { "chorus and unheard chorus", { qd::ModFx::chorus, 0.5f }, { qd::ModFx::chorus, 0.0f }, 3 },
        { "chorus and switched off", { qd::ModFx::chorus, 0.5f }, { qd::ModFx::chorus, 0.5f, false }, 0 },
        { "chorus and flanger", { qd::ModFx::chorus, 0.5f }, { qd::ModFx::flanger, 0.5f }, 0 },
        { "two choruses, one offset beyond the sine's limit", { qd::ModFx::chorus, 0.5f }, { qd::ModFx::chorus, 0.5f }, 0, 5000.0f },
    };
    for (const auto& row : rows)
    {
        const auto make = [rate] (const Unit& u, float offset)
        {
            auto unit = makeUnit (u.mode, rate, 0.8f, 0.9f, u.mix, 3.0f);
            unit.setPhaseOffset (offset);
            unit.setEnabled (u.enabled);
            return unit;
        };
        qd::ModFx pairLeft = make (row.left, 0.0f), pairRight = make (row.right, row.rightOffset);
        qd::ModFx aloneLeft = pairLeft, aloneRight = pairRight;
        std::size_t at = 0;
        for (; at < (std::size_t) row.rightLead; ++at)
        {
            pairRight.process (rightInput[at]);
            aloneRight.process (rightInput[at]);
        }
        const std::size_t leftStart = at;

        std::vector<float> left, right;
        bool same = true;
        for (std::size_t b = 0; same && b < 2 * quarlow::test::blockform::blockLengths.size(); ++b)
        {
            // Settings move between blocks only, as between the voice's chunks.
            const float depth = static_cast<float> ((b * 3) % 11) / 10.0f;
            for (auto* unit : { &pairLeft, &pairRight, &aloneLeft, &aloneRight })
                unit->setDepth (depth);

            const auto n = (std::size_t) quarlow::test::blockform::blockLengths[b % quarlow::test::blockform::blockLengths.size()];
            left.assign (leftInput.begin() + (std::ptrdiff_t) (at - leftStart), leftInput.begin() + (std::ptrdiff_t) (at - leftStart + n));
            right.assign (rightInput.begin() + (std::ptrdiff_t) at, rightInput.begin() + (std::ptrdiff_t) (at + n));
            qd::ModFx::processBlockPair (pairLeft, pairRight, left.data(), right.data(), (int) n);
            for (std::size_t i = 0; same && i < n; ++i)
            {
                const float l = aloneLeft.process (leftInput[at - leftStart + i]);
                const float r = aloneRight.process (rightInput[at + i]);
                same = qd::sameBits (left[i], l) && qd::sameBits (right[i], r);
                EXPECT_TRUE (same) << row.name << ": block " << b << " sample " << i << " gives " << left[i] << ", " << right[i]
                                   << ", one by one " << l << ", " << r;
            }
            at += n;
        }
        // The state handed back: the units go on alike sample by sample.
        for (; same && at < rightInput.size(); ++at)
        {
            same = qd::sameBits (pairLeft.process (leftInput[at - leftStart]), aloneLeft.process (leftInput[at - leftStart]))
                   && qd::sameBits (pairRight.process (rightInput[at]), aloneRight.process (rightInput[at]));
            EXPECT_TRUE (same) << row.name << ": after the blocks, sample " << at;
        }
    }
}
