#pragma once

#include "dsp/maths/EngineClones.h"

#include <cmath>

// The split pair's 256-bit vectors pass only between functions forced inline: the calling
// convention the compiler warns about for them without AVX never comes into play (out of line,
// a wide clone calling the plain form would pass them in registers the callee does not read).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quarlow::dsp
{
// Fourth-order Linkwitz-Riley split: two Butterworth low-passes and two Butterworth
// high-passes in cascade, all on the same poles, so that low + high is an allpass.
// `allpass` applies that same phase to a signal that does not go through this split, which is
// how a band from an earlier split lines up with the bands of this one.
//
// Each section is a direct-form-I biquad in double (a few hundred hertz at rates near 200 kHz
// need double coefficients and states). The low and high paths share their poles and their
// input, so they run side by side as the two lanes of one vector, and a second section's
// input history is the first one's output history, which is kept once.
class LinkwitzRileyCrossover
{
public:
    // Low-pass in lane 0, high-pass in lane 1 (a vector extension of GCC and Clang; the
    // arithmetic per lane is exactly the scalar one).
    using Lanes = double __attribute__ ((vector_size (16)));

    // How a step leaves its histories. `shift` moves each one back a place, as every step used
    // to. A stretch can take its samples two at a time without moving them: the first of the two
    // writes the newest values over the oldest (`first`), the second reads each pair in exchanged
    // roles and writes over the then oldest (`second`), which leaves them as two shifts would.
    enum class Turn
    {
        shift,
        first,
        second
    };

    struct Split
    {
        double low = 0.0;
        double high = 0.0;
    };

    // Stores the rate (44100 when not positive), recomputes the coefficients at the stored
    // cutoff and clears the states.
    void prepare (double rate) noexcept;

    // Clamps to [20, 0.45 rate]; a move under 0.01 Hz is ignored, as is a non-finite value.
    void setCutoff (float hz) noexcept;

    void reset() noexcept;

    Split split (double x) noexcept
    {
        const Lanes y = processSplit<true> (x);
        return { y[0], y[1] };
    }

    double allpass (double x) noexcept { return processAllpass<true> (x); }

    // `split` and `allpass` without the flush of tiny values on each sample, for a caller that
    // runs a stretch and then calls `flushTinyStates`: starting from states of at least 1e-25 or
    // zero, no stretch of audio length rings down into the subnormal range, and the flush is a
    // few instructions per section on every sample. Equal to the flushed forms to the bit
    // while no value falls below 1e-25.
    template <Turn turn = Turn::shift>
    Split splitUnflushed (double x) noexcept
    {
        const Lanes y = processSplit<false, turn> (x);
        return { y[0], y[1] };
    }

    template <Turn turn = Turn::shift>
    double allpassUnflushed (double x) noexcept { return processAllpass<false, turn> (x); }

    // `allpassUnflushed` of two crossovers on the same poles (a stereo pair, the first one's in
    // lane 0), as the lanes of one vector: the states are taken on construction and handed back
    // by `storeTo`, so that a stretch keeps them out of the crossovers.
    class AllpassPair
    {
    public:
        AllpassPair (const LinkwitzRileyCrossover& first, const LinkwitzRileyCrossover& second) noexcept
            : p1 { first.a1[0], first.a1[0] }, p2 { first.a2[0], first.a2[0] },
              x1 { first.allpassX1, second.allpassX1 }, x2 { first.allpassX2, second.allpassX2 },
              y1 { first.allpassY1, second.allpassY1 }, y2 { first.allpassY2, second.allpassY2 }
        {
        }

        template <Turn turn = Turn::shift>
        Lanes process (Lanes x) noexcept
        {
            return allpassStep<turn> (x, p1, p2, x1, x2, y1, y2, [] (Lanes y) noexcept { return y; });
        }

        void storeTo (LinkwitzRileyCrossover& first, LinkwitzRileyCrossover& second) const noexcept
        {
            first.allpassX1 = x1[0], first.allpassX2 = x2[0], first.allpassY1 = y1[0], first.allpassY2 = y2[0];
            second.allpassX1 = x1[1], second.allpassX2 = x2[1], second.allpassY1 = y1[1], second.allpassY2 = y2[1];
        }

    private:
        Lanes p1, p2, x1, x2, y1, y2;
    };

    // `splitUnflushed` of two crossovers (a stereo pair on the same coefficients, or two in a
    // chain, each on its own) as the four lanes of one vector: the first one's low and high in
    // lanes 0 and 1, the second one's in 2 and 3. Each lane is the two-lane arithmetic to the
    // bit; a processor with 256-bit vectors takes both crossovers' sections in one instruction
    // each. The states are taken on construction and handed back by `storeTo`.
    class SplitPair
    {
    public:
        using Quad = double __attribute__ ((vector_size (32)));

        [[gnu::always_inline]] SplitPair (const LinkwitzRileyCrossover& first, const LinkwitzRileyCrossover& second) noexcept
            : coefficients { join (first.b0, second.b0), join (first.b1, second.b1), join (first.b2, second.b2),
                             join (first.a1, second.a1), join (first.a2, second.a2) },
              histories { join (first.input1, second.input1), join (first.input2, second.input2),
                          join (first.first1, second.first1), join (first.first2, second.first2),
                          join (first.second1, second.second1), join (first.second2, second.second2) }
        {
        }

        // in: the first crossover's input in lanes 0 and 1, the second one's in 2 and 3.
        template <Turn turn = Turn::shift>
        [[gnu::always_inline]] Quad process (Quad in) noexcept
        {
            return splitStep<turn> (in, coefficients, histories, [] (Quad y) noexcept QUARLOW_INLINE_LAMBDA { return y; });
        }

        [[gnu::always_inline]] void storeTo (LinkwitzRileyCrossover& first, LinkwitzRileyCrossover& second) const noexcept
        {
            const auto& h = histories;
            split (h.input1, first.input1, second.input1);
            split (h.input2, first.input2, second.input2);
            split (h.first1, first.first1, second.first1);
            split (h.first2, first.first2, second.first2);
            split (h.second1, first.second1, second.second1);
            split (h.second2, first.second2, second.second2);
        }

    private:
        [[gnu::always_inline]] static Quad join (Lanes a, Lanes b) noexcept { return Quad { a[0], a[1], b[0], b[1] }; }
        [[gnu::always_inline]] static void split (const Quad& q, Lanes& a, Lanes& b) noexcept
        {
            a = Lanes { q[0], q[1] };
            b = Lanes { q[2], q[3] };
        }

        struct
        {
            Quad b0, b1, b2, a1, a2;
        } coefficients;
        struct
        {
            Quad input1, input2, first1, first2, second1, second2;
        } histories;
    };

    // Whether another crossover runs on the same coefficients.
    bool hasSameCoefficientsAs (const LinkwitzRileyCrossover& o) const noexcept;

    // Every state below 1e-25 becomes 0.
    void flushTinyStates() noexcept;

    bool hasSameStateAs (const LinkwitzRileyCrossover& o) const noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    float getCutoff() const noexcept { return cutoff; }

private:
    using LaneBits = long long __attribute__ ((vector_size (16)));

    float clampToRate (float hz) const noexcept;
    void computeCoefficients() noexcept;

    template <bool flush, Turn turn = Turn::shift>
    Lanes processSplit (double x) noexcept
    {
        const auto flushed = [] (Lanes y) noexcept { return flush ? flushTiny (y) : y; };
        return splitStep<turn> (Lanes { x, x }, *this, *this, flushed);
    }

    // One step of both sections on lanes of any width, its histories shifted or, for a sample of
    // two, overwritten in place (see Turn); c holds the coefficients, h the histories.
    template <Turn turn, typename Value, typename Coefficients, typename Histories, typename Flush>
    [[gnu::always_inline]] static Value splitStep (Value in, const Coefficients& c, Histories& h, Flush flush) noexcept
    {
        // The newer and older value of each history (see Turn).
        constexpr bool exchanged = turn == Turn::second;
        Value& input1st = exchanged ? h.input2 : h.input1;
        Value& input2nd = exchanged ? h.input1 : h.input2;
        Value& first1st = exchanged ? h.first2 : h.first1;
        Value& first2nd = exchanged ? h.first1 : h.first2;
        Value& second1st = exchanged ? h.second2 : h.second1;
        Value& second2nd = exchanged ? h.second1 : h.second2;

        // y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, in that order, for each section.
        const Value first = flush (c.b0 * in + c.b1 * input1st + c.b2 * input2nd - c.a1 * first1st - c.a2 * first2nd);
        const Value second = flush (c.b0 * first + c.b1 * first1st + c.b2 * first2nd - c.a1 * second1st - c.a2 * second2nd);
        if constexpr (turn == Turn::shift)
        {
            h.input2 = h.input1;
            h.input1 = in;
            h.first2 = h.first1;
            h.first1 = first;
            h.second2 = h.second1;
            h.second1 = second;
        }
        else
        {
            input2nd = in;
            first2nd = first;
            second2nd = second;
        }
        return second;
    }

    template <bool flush, Turn turn = Turn::shift>
    double processAllpass (double x) noexcept
    {
        // The allpass has b0 = a2, b1 = a1, b2 = 1.
        const auto flushed = [] (double y) noexcept { return flush && std::abs (y) < 1.0e-25 ? 0.0 : y; };
        return allpassStep<turn> (x, a1[0], a2[0], allpassX1, allpassX2, allpassY1, allpassY2, flushed);
    }

    // One step of the allpass (b0 = a2, b1 = a1, b2 = 1) on one value or on lanes, its
    // histories shifted or, for a sample of two, overwritten in place (see Turn).
    template <Turn turn, typename Value, typename Flush>
    static Value allpassStep (Value x, Value p1, Value p2, Value& x1, Value& x2, Value& y1, Value& y2, Flush flush) noexcept
    {
        constexpr bool exchanged = turn == Turn::second;
        Value& newerX = exchanged ? x2 : x1;
        Value& olderX = exchanged ? x1 : x2;
        Value& newerY = exchanged ? y2 : y1;
        Value& olderY = exchanged ? y1 : y2;
        const Value y = flush (p2 * x + p1 * newerX + olderX - p1 * newerY - p2 * olderY);
        if constexpr (turn == Turn::shift)
        {
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
        }
        else
        {
            olderX = x;
            olderY = y;
        }
        return y;
    }

    // A filter ringing out into silence would otherwise decay into the subnormal range: |y|
    // below 1e-25 becomes 0 (a NaN is kept, as the scalar test keeps it).
    static Lanes flushTiny (Lanes y) noexcept
    {
        constexpr long long magnitudeBits = 0x7fffffffffffffffLL;
        const Lanes magnitude = (Lanes) ((LaneBits) y & LaneBits { magnitudeBits, magnitudeBits });
        return (Lanes) (~(magnitude < 1.0e-25) & (LaneBits) y);
    }

    double sampleRate = 44100.0;
    float cutoff = 1000.0f;

    // Both sections of a path have the same coefficients: b0 b1 b2 of the low-pass in lane 0
    // and of the high-pass in lane 1; the poles a1 a2 are the same in both lanes.
    Lanes b0 { 1.0, 1.0 }, b1 {}, b2 {}, a1 {}, a2 {};
    Lanes input1 {}, input2 {}; // the split's input history, shared by both paths (in both lanes)
    Lanes first1 {}, first2 {};        // first sections' outputs: the second ones' inputs
    Lanes second1 {}, second2 {};

    // The phase match: the second-order allpass on the same poles.
    double allpassX1 = 0.0, allpassX2 = 0.0, allpassY1 = 0.0, allpassY2 = 0.0;
};
} // namespace quarlow::dsp

#pragma GCC diagnostic pop
