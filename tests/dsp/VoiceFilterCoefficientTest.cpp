#include "dsp/filter/VoiceFilter.h"
#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/TanhTable.h"
#include "dsp/maths/TrigMath.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

using quarlow::dsp::FilterModel;
using quarlow::dsp::VoiceFilter;

namespace
{
// The straightforward form of the filter, kept as a yardstick: every setter recomputes the
// coefficients of all four models at once (nine tangents per cutoff change), eagerly.
// The real filter must sound exactly like it while doing a fraction of the work.
class EagerFilter
{
public:
    std::uint64_t tangents = 0;

    void prepare (double r)
    {
        rate = r;
        ladder = diode = state = {};
        lp = fbState = 0.0f;
        apState.fill (0.0f);
        coefficientsFromCutoff (lastCutoff);
        lpCoef = std::clamp (188.49556f / static_cast<float> (rate), 0.0f, 1.0f);
        resonanceTo (lastResonance);
        fadeLength = std::max (1, static_cast<int> (rate * 0.005 + 0.5));
        remaining = 0;
        pending = false;
    }

    void setCutoff (float f)
    {
        if (std::abs (lastCutoff - f) < 0.001f)
            return;
        lastCutoff = f;
        coefficientsFromCutoff (f);
    }

    void setResonance (float r)
    {
        r = std::clamp (r, 0.0f, 1.0f);
        if (std::abs (lastResonance - r) < 1.0e-6f)
            return;
        lastResonance = r;
        resonanceTo (r);
    }

    void setPhaseSpread (float s)
    {
        spread = s;
        allpassCoefficients();
    }

    float mix = 0.5f, depth = 1.0f;

    void select (FilterModel m)
    {
        if (m == model)
            pending = false;
        else if (remaining <= 0)
        {
            oldModel = model;
            model = m;
            remaining = fadeLength;
        }
        else
        {
            pendingModel = m;
            pending = true;
        }
    }

    void snap()
    {
        oldModel = model;
        remaining = 0;
        pending = false;
    }

    float process (float x)
    {
        if (remaining <= 0)
            return run (model, x);
        const float a = (1.0f - static_cast<float> (remaining) / static_cast<float> (fadeLength)) * 1.5707964f;
        const float yc = run (model, x);
        const float yo = run (oldModel, x);
        if (remaining-- == 1 && pending)
        {
            oldModel = model;
            model = pendingModel;
            remaining = fadeLength;
            pending = false;
        }
        return yo * std::cos (a) + yc * std::sin (a);
    }

private:
    struct Cascade
    {
        float g = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    };

    float clampFc (float f) const { return std::min (std::max (f, 20.0f), static_cast<float> (0.45 * rate)); }
    float tanFc (float f)
    {
        ++tangents;
        return quarlow::dsp::fastTan (clampFc (f) * 3.1415927f / static_cast<float> (rate));
    }

    void coefficientsFromCutoff (float f)
    {
        ladder.g = tanFc (f);
        diode.g = tanFc (f);
        state.g = tanFc (f);
        phaseCutoff = clampFc (f);
        allpassCoefficients();
    }

    void resonanceTo (float r)
    {
        ladderK = 3.95f * r;
        diodeK = 4.2f * r;
        stateK = 0.95f * r;
        feedback = 0.95f * r;
    }

    void allpassCoefficients()
    {
        const float a = std::exp2 (spread), f = phaseCutoff, c = 0.5f * f * a;
        const float base = std::pow (2.0f * f * a / std::max (1.0f, c), 0.2f);
        // (1 - tan w) / (1 + tan w) taken as tan(pi/4 - w), in double.
        float fi = c;
        for (auto& b : apCoef)
        {
            ++tangents;
            const double w = static_cast<double> (clampFc (fi)) * (3.14159265358979323846 / rate);
            b = static_cast<float> (quarlow::dsp::tanWithinQuarterPi (quarlow::dsp::trig::quarterPi - w));
            fi *= base;
        }
    }

    static float stages (Cascade& c, float u)
    {
        const float G = c.g / (1.0f + c.g);
        float* s[] { &c.s1, &c.s2, &c.s3, &c.s4 };
        for (auto* st : s)
        {
            const float v = (u - *st) * G;
            const float y = v + *st;
            *st = y + v;
            u = y;
        }
        return u;
    }

    static float estimate (const Cascade& c)
    {
        const float G = c.g / (1.0f + c.g);
        return (G * G * G * c.s1 + G * G * c.s2 + G * c.s3 + c.s4) * (1.0f / (1.0f + c.g));
    }

    float run (FilterModel m, float x)
    {
        switch (m)
        {
            case FilterModel::ladder:
                return stages (ladder, (1.0f + 0.5f * ladderK) * x - ladderK * quarlow::dsp::tanhByTable (estimate (ladder)));
            case FilterModel::diode:
            {
                const float S = estimate (diode);
                const float t = S >= 0.0f ? quarlow::dsp::tanhByTable (S) : 0.85f * quarlow::dsp::tanhByTable (S / 0.85f);
                const float y = stages (diode, x - diodeK * t);
                lp = lp + (y - lp) * lpCoef;
                return (y - 0.6f * lp) * 0.95f;
            }
            case FilterModel::state:
                return 0.85f * stages (state, x - stateK * quarlow::dsp::tanhByTable (state.s4));
            case FilterModel::phase:
            {
                float w = x - feedback * fbState;
                for (std::size_t i = 0; i < 6; ++i)
                {
                    const float o = apState[i] - apCoef[i] * w;
                    apState[i] = apCoef[i] * o + w;
                    w = o;
                }
                fbState = w;
                return x + (w - x) * depth * mix;
            }
            default:
                return x;
        }
    }

    double rate = 44100.0;
    FilterModel model = FilterModel::ladder, oldModel = FilterModel::ladder, pendingModel = FilterModel::ladder;
    Cascade ladder, diode, state;
    float ladderK = 0, diodeK = 0, stateK = 0, feedback = 0, lp = 0, lpCoef = 0, fbState = 0;
    float phaseCutoff = 1000.0f, spread = 0.0f;
    std::array<float, 6> apCoef {}, apState {};
    int fadeLength = 1, remaining = 0;
    bool pending = false;
    float lastCutoff = 20000.0f, lastResonance = 0.0f;
};

constexpr double rate = 96000.0;
} // namespace

// Sweeping cutoff, resonance and spread while models change, fade, queue and snap: the
// lazily updated filter produces bit-identical output to the eager form.
TEST (VoiceFilterCoefficients, LazyUpdatesSoundIdenticalToEagerOnes)
{
    VoiceFilter lazy;
    EagerFilter eager;
    lazy.prepare (rate);
    eager.prepare (rate);

    juce::Random random (42);
    const FilterModel sequence[] { FilterModel::diode, FilterModel::phase, FilterModel::state, FilterModel::ladder,
                                   FilterModel::phase, FilterModel::diode, FilterModel::state, FilterModel::phase };

    const int total = static_cast<int> (4 * rate);
    for (int n = 0; n < total; ++n)
    {
        if (n % 2 == 0) // the control rate is half the filter's rate
        {
            const auto position = static_cast<double> (n) / total;
            const auto cutoff = static_cast<float> (30.0 * std::pow (1000.0, 0.5 + 0.5 * std::sin (40.0 * position)));
            const auto resonance = static_cast<float> (0.5 + 0.5 * std::sin (13.0 * position));
            lazy.setCutoff (cutoff);
            eager.setCutoff (cutoff);
            lazy.setResonance (resonance);
            eager.setResonance (resonance);
            if (n % 4000 == 0)
            {
                const auto spread = static_cast<float> (std::sin (7.0 * position));
                lazy.setPhaseSpread (spread);
                eager.setPhaseSpread (spread);
            }
        }

        // Model requests per block: from steady state, during a fade (pending), and at odd
        // samples, between control samples, so fades start and end out of step with them.
        const int inBlock = n % 20000;
        const int request = inBlock == 0 ? 0 : inBlock == 301 ? 1 : inBlock == 1001 ? 2 : inBlock == 1201 ? 3 : -1;
        if (request >= 0)
        {
            const auto m = sequence[static_cast<std::size_t> (n / 20000 + 3 * request) % std::size (sequence)];
            lazy.selectModel (m);
            eager.select (m);
            if (request == 0 && n % 140000 == 0)
            {
                lazy.snapToCurrentModel();
                eager.snap();
            }
        }

        const float x = 0.8f * (2.0f * random.nextFloat() - 1.0f);
        ASSERT_EQ (lazy.process (x), eager.process (x)) << "sample " << n;
    }

    // The eager form evaluated nine tangents per cutoff change; the lazy one a fraction.
    EXPECT_LT (lazy.getTangentCount() * 2, eager.tangents);
}

// Tangents per control sample while the cutoff moves: one for a cascade model, six for the
// phaser, both during a fade between them, none while it stands still, and none for a filter
// that is not being run (the voice's idle set) until it runs.
TEST (VoiceFilterCoefficients, OnlyTheRunningModelsCoefficientsFollowTheCutoff)
{
    constexpr int controlSamples = 1000;

    auto tangentsForSweep = [] (VoiceFilter& f, int processPerControl)
    {
        const auto before = f.getTangentCount();
        for (int n = 0; n < controlSamples; ++n)
        {
            f.setCutoff (200.0f + static_cast<float> (n));
            for (int k = 0; k < processPerControl; ++k)
                f.process (0.1f);
        }
        return f.getTangentCount() - before;
    };

    struct Row
    {
        FilterModel model;
        std::uint64_t expectedPerChange;
    };
    for (const auto& row : { Row { FilterModel::ladder, 1 }, Row { FilterModel::diode, 1 }, Row { FilterModel::state, 1 }, Row { FilterModel::phase, 6 } })
    {
        VoiceFilter f;
        f.prepare (rate);
        f.selectModel (row.model);
        f.snapToCurrentModel();
        EXPECT_EQ (tangentsForSweep (f, 2), row.expectedPerChange * controlSamples) << static_cast<int> (row.model);
    }

    VoiceFilter fading;
    fading.prepare (48000.0); // 240-sample fade, longer than the sweep below
    fading.selectModel (FilterModel::phase);
    const auto before = fading.getTangentCount();
    for (int n = 0; n < 100; ++n)
    {
        fading.setCutoff (300.0f + static_cast<float> (n));
        fading.process (0.1f);
    }
    EXPECT_TRUE (fading.isCrossfading());
    EXPECT_EQ (fading.getTangentCount() - before, 100u * 7u);

    VoiceFilter still;
    still.prepare (rate);
    still.setCutoff (700.0f);
    still.process (0.1f);
    const auto settled = still.getTangentCount();
    for (int n = 0; n < controlSamples; ++n)
    {
        still.setCutoff (700.0f + 0.0005f); // within 0.001 Hz: no change
        still.setResonance (0.3f);
        still.process (0.1f);
        still.process (0.1f);
    }
    EXPECT_EQ (still.getTangentCount(), settled);

    VoiceFilter idle;
    idle.prepare (rate);
    const auto afterPrepare = idle.getTangentCount();
    EXPECT_EQ (tangentsForSweep (idle, 0), 0u);
    idle.process (0.1f);
    EXPECT_EQ (idle.getTangentCount() - afterPrepare, 1u);
}

namespace
{
// The allpass coefficient (1 - tan w) / (1 + tan w) for a stage prewarped to w, in long double.
long double exactAllpassCoefficient (long double w)
{
    const long double t = std::tan (w);
    return (1.0L - t) / (1.0L + t);
}

// Half a unit in the last place of the float nearest v: the error of a correctly rounded float.
double halfFloatUlpAt (long double v)
{
    const float f = std::abs (static_cast<float> (v));
    return 0.5 * static_cast<double> (std::nextafter (f, std::numeric_limits<float>::infinity()) - f);
}
} // namespace

// The stages' coefficients come from tan(pi/4 - w) in double, so each is the correctly rounded
// float of the exact coefficient: over every prewarp the filter uses, w in (0, 0.45 pi], the
// error stays within half a float unit (under 3e-8) plus 1e-15 for the double tangent. That
// moves a stage's corner by a relative 1e-7 at most, thousands of times below a just audible
// pitch or notch shift.
TEST (VoiceFilterCoefficients, FoldedTangentIsTheAllpassCoefficientWithinHalfAFloatUnit)
{
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    const auto check = [&] (double w)
    {
        const auto b = static_cast<float> (quarlow::dsp::tanWithinQuarterPi (quarlow::dsp::trig::quarterPi - w));
        const long double exact = exactAllpassCoefficient (w);
        return std::make_pair (static_cast<double> (std::abs (b - exact)), halfFloatUlpAt (exact) + 1.0e-15);
    };

    // The ends of the range (20 Hz at 192 kHz, 0.45 of the rate) and both sides of pi/4, where
    // the coefficient crosses zero and a float unit is smallest.
    const double rows[] { 3.2724923474893679e-4, 1.0e-3, 0.0327249, 0.5, std::nextafter (0.78539816339744831, 0.0),
                          0.78539816339744831, std::nextafter (0.78539816339744831, 1.0), 1.0, 1.4137166941154069 };
    for (const double w : rows)
    {
        const auto [error, bound] = check (w);
        EXPECT_LE (error, bound) << "w " << w;
    }

    constexpr int steps = 300000;
    double worst = 0.0;
    for (int i = 1; i <= steps; ++i)
    {
        const auto w = static_cast<double> (0.45L * pi * i / steps);
        const auto [error, bound] = check (w);
        ASSERT_LE (error, bound) << "w " << w;
        worst = std::max (worst, error);
    }
    EXPECT_LT (worst, 3.0e-8);
}

// What the filter holds after a cutoff and spread: six stages spaced by 4^(1/5) from half to
// twice the spread-shifted (clamped) cutoff, each clamped to [20 Hz, 0.45 rate] and prewarped. The
// expected values are the exact coefficients of those nominal frequencies; the tolerance
// allows the float products that step from stage to stage (a relative 1e-6 in frequency, which
// moves a coefficient by at most 2 w 1e-6) and the final rounding.
TEST (VoiceFilterCoefficients, AllpassStagesSitWhereTheCutoffAndSpreadPutThem)
{
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    struct Row
    {
        double rate;
        float cutoff, spread;
    };
    const Row rows[] { { 96000.0, 1000.0f, 0.0f },   { 96000.0, 1000.0f, 1.0f },    { 96000.0, 1000.0f, -1.0f },
                       { 88200.0, 350.0f, 0.25f },    { 88200.0, 20.0f, -1.0f },     { 44100.0, 20000.0f, 1.0f },
                       { 44100.0, 5000.0f, -0.4f },  { 192000.0, 20.0f, 0.0f },     { 48000.0, 9000.0f, 0.6f } };
    for (const auto& row : rows)
    {
        VoiceFilter f;
        f.prepare (row.rate);
        f.selectModel (FilterModel::phase);
        f.snapToCurrentModel();
        f.setCutoff (row.cutoff);
        f.setPhaseSpread (row.spread);
        f.process (0.0f);

        const auto& b = f.getAllpassCoefficients();
        const long double cutoff = std::clamp (static_cast<long double> (row.cutoff), 20.0L, 0.45L * row.rate);
        const long double lowest = 0.5L * cutoff * std::exp2 (static_cast<long double> (row.spread));
        for (std::size_t k = 0; k < b.size(); ++k)
        {
            const long double hz = std::clamp (lowest * std::pow (4.0L, k / 5.0L), 20.0L, 0.45L * row.rate);
            const long double w = pi * hz / row.rate;
            const long double exact = exactAllpassCoefficient (w);
            const auto tolerance = static_cast<double> (2.0L * w * 1.0e-6L) + 3.0e-8;
            EXPECT_NEAR (b[k], static_cast<double> (exact), tolerance)
                << "rate " << row.rate << " cutoff " << row.cutoff << " spread " << row.spread << " stage " << k;
        }
    }
}
