/*
 * Checks the two-band crossover against plain scalar biquads and against its own unflushed
 * variant. In the first test both sides take the same samples and the cutoff that the crossover
 * reports, and each output is compared by bit pattern, through a cutoff move and a long ring-out.
 * The second test compares whole states after a reset and a copy. The third runs the flushed and
 * unflushed calls side by side, with tiny states cleared at the end of each stretch. All three
 * share one input, whose silent part lets the filters decay.
 */
#include "dsp/filter/Biquad.h"
#include "dsp/filter/LinkwitzRileyCrossover.h"
#include "dsp/maths/DspMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
namespace qd = quarlow::dsp;

// The crossover as four plain biquads and an allpass, section by section: the vector form
// must give exactly these values, so that the band split sounds as it always did.
struct ReferenceCrossover
{
    qd::Biquad lowPass1, lowPass2, highPass1, highPass2, phaseMatch;

    void setCutoff (double hz, double rate)
    {
        const double w = qd::twoPi * hz / rate;
        // A second-order Butterworth section has Q = 1/sqrt(2), so alpha = sin(w) / (2Q) becomes
        // sin(w) / sqrt(2). Two such sections in series make the fourth-order Linkwitz-Riley
        // slope. The order of operations matters here as much as the formula, because another
        // rounding would break the bit comparison.
        const double c = std::cos (w);
        const double alpha = std::sin (w) / 1.4142135623730951;
        const double n = 1.0 / (1.0 + alpha);
        const double a1 = -2.0 * c * n;
        const double a2 = (1.0 - alpha) * n;
        const double lowB0 = 0.5 * (1.0 - c) * n;
        const double highB0 = 0.5 * (1.0 + c) * n;
        for (auto* s : { &lowPass1, &lowPass2 })
            s->setCoefficients (lowB0, 2.0 * lowB0, lowB0, a1, a2);
        for (auto* s : { &highPass1, &highPass2 })
            s->setCoefficients (highB0, -2.0 * highB0, highB0, a1, a2);
        // The numerator is the denominator's coefficients in reverse order, which gives unit gain
        // at every frequency. Its phase is that of the low and high bands summed.
        phaseMatch.setCoefficients (a2, a1, 1.0, a1, a2);
    }
};

// Comparing bits is stricter than ==: it tells 0.0 from -0.0, and it would accept two NaNs with
// the same payload.
std::uint64_t bitsOf (double v)
{
    std::uint64_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

// A loud, busy signal, then silence long enough to ring out into the flush-to-zero range.
double testInput (int n)
{
    // This return also keeps the integer product below in range: n * 7919 would overflow a 32-bit
    // int from about n = 271,000, and the tests run to 400,000.
    if (n >= 3000)
        return 0.0;
    // The first factor is multiplied as a double from the start, so n * n is never formed as an
    // integer. The second term steps between -0.3 and 0.3, so the sum stays within 1.1.
    return 0.8 * std::sin (0.013 * n * n) + 0.3 * ((n * 7919) % 101 - 50) / 50.0;
}
} // namespace

TEST (LinkwitzRileyCrossover, MatchesThePlainBiquadCascadeBitForBit)
{
    struct Row
    {
        double rate;
        float cutoff, laterCutoff;
    };
    // The last row sets the same cutoff again, so a repeated value must not disturb the states
    // either.
    const Row rows[] = { { 96000.0, 200.0f, 2200.0f }, { 192000.0, 20.0f, 80.0f }, { 44100.0, 15000.0f, 19845.0f },
                         { 48000.0, 1000.0f, 1000.0f } };

    for (const auto& row : rows)
    {
        qd::LinkwitzRileyCrossover crossover;
        crossover.setCutoff (row.cutoff);
        crossover.prepare (row.rate);
        ReferenceCrossover reference;
        reference.setCutoff (crossover.getCutoff(), row.rate);

        int flushedSamples = 0;
        for (int n = 0; n < 400000; ++n)
        {
            if (n == 1500) // a cutoff move mid-signal keeps the states
            {
                crossover.setCutoff (row.laterCutoff);
                reference.setCutoff (crossover.getCutoff(), row.rate);
            }
            const double x = testInput (n);
            const auto split = crossover.split (x);
            const double low = reference.lowPass2.process (reference.lowPass1.process (x));
            const double high = reference.highPass2.process (reference.highPass1.process (x));
            // The allpass gets a different signal from the split, so any mixing of the two paths
            // inside the crossover would show.
            const double allpassIn = 0.5 * x;
            const double allpass = crossover.allpass (allpassIn);
            const double expectedAllpass = reference.phaseMatch.process (allpassIn);

            ASSERT_EQ (bitsOf (split.low), bitsOf (low)) << "rate " << row.rate << ", sample " << n;
            ASSERT_EQ (bitsOf (split.high), bitsOf (high)) << "rate " << row.rate << ", sample " << n;
            ASSERT_EQ (bitsOf (allpass), bitsOf (expectedAllpass)) << "rate " << row.rate << ", sample " << n;
            // Counts exact zeros in both bands after the input stops, which proves that the
            // comparison reached the flushed range.
            if (n > 3000 && low == 0.0 && high == 0.0)
                ++flushedSamples;
        }
        EXPECT_GT (flushedSamples, 0) << "the ring-out reached exact silence at rate " << row.rate;
    }
}

TEST (LinkwitzRileyCrossover, ResetClearsEveryStateAndCopiesCompareEqual)
{
    qd::LinkwitzRileyCrossover crossover;
    crossover.prepare (96000.0);
    const auto fresh = crossover;
    for (int n = 0; n < 100; ++n)
    {
        crossover.split (testInput (n));
        crossover.allpass (testInput (n));
    }
    // Without this, a comparison that always said "same" would pass the rest of the test.
    EXPECT_FALSE (crossover.hasSameStateAs (fresh));
    const auto copy = crossover;
    EXPECT_TRUE (copy.hasSameStateAs (crossover));

    crossover.reset();
    EXPECT_TRUE (crossover.hasSameStateAs (fresh));
    const auto split = crossover.split (0.0);
    EXPECT_EQ (split.low, 0.0);
    EXPECT_EQ (split.high, 0.0);
    EXPECT_EQ (crossover.allpass (0.0), 0.0);
}

// The stretch form leaves out the flush on each sample and clears tiny states at the end of
// each stretch: while the signal lives it must give the flushed form's values to the bit, and
// after the ring-out it must come to the same all-zero state.
TEST (LinkwitzRileyCrossover, StretchFormMatchesTheFlushedFormAndRingsOutToZero)
{
    // A stretch of 1 clears after each sample, while 7 and 64 do not divide 3000, so their
    // clearing points straddle the start of the silence.
    for (const int stretch : { 1, 7, 64, 500 })
        for (const double rate : { 96000.0, 192000.0 })
        {
            qd::LinkwitzRileyCrossover flushed;
            flushed.prepare (rate);
            auto stretched = flushed;

            double largestTail = 0.0;
            for (int n = 0; n < 400000; ++n)
            {
                const double x = testInput (n);
                const auto a = flushed.split (x);
                const auto b = stretched.splitUnflushed (x);
                const double p = flushed.allpass (a.low);
                const double q = stretched.allpassUnflushed (b.low);
                if ((n + 1) % stretch == 0)
                    stretched.flushTinyStates();
                if (n < 3000)
                {
                    ASSERT_EQ (bitsOf (a.low), bitsOf (b.low)) << "stretch " << stretch << ", sample " << n;
                    ASSERT_EQ (bitsOf (a.high), bitsOf (b.high)) << "stretch " << stretch << ", sample " << n;
                    ASSERT_EQ (bitsOf (p), bitsOf (q)) << "stretch " << stretch << ", sample " << n;
                }
                else
                {
                    // In the tail the two forms flush at different moments, so bit equality no
                    // longer holds and only a tiny difference is allowed. Subnormal outputs are
                    // ruled out because arithmetic on them is slow on many processors.
                    largestTail = std::max ({ largestTail, std::abs (a.low - b.low), std::abs (a.high - b.high), std::abs (p - q) });
                    ASSERT_TRUE (std::fpclassify (b.low) != FP_SUBNORMAL && std::fpclassify (b.high) != FP_SUBNORMAL
                                 && std::fpclassify (q) != FP_SUBNORMAL)
                        << "stretch " << stretch << ", sample " << n;
                }
            }
            EXPECT_LT (largestTail, 1.0e-22) << "stretch " << stretch << " at rate " << rate;
            EXPECT_TRUE (stretched.hasSameStateAs (flushed)) << "stretch " << stretch << " at rate " << rate;
        }
}
