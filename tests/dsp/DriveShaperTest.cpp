#include "DriveFxMeasurement.h"
#include "dsp/drive/DriveShaper.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/SineLanes.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::pi;

constexpr int soft = static_cast<int> (qd::DriveMode::soft);
constexpr int diode = static_cast<int> (qd::DriveMode::diode);
constexpr int fold = static_cast<int> (qd::DriveMode::fold);

long double gainOf (float db) { return std::pow (10.0L, static_cast<long double> (db) / 20.0L); }

// The diode equation y + 0.1 (e^(y/Vt) - 0.7 e^(-y/Vt)) = v, solved by bisection.
long double solveDiodeByBisection (long double v)
{
    long double lo = -2.0L, hi = 2.0L;
    for (int i = 0; i < 200; ++i)
    {
        const long double mid = 0.5L * (lo + hi);
        const long double k = 38.461536L;
        const long double g = mid + 0.1L * (std::exp (k * mid) - 0.7L * std::exp (-k * mid)) - v;
        (g > 0.0L ? hi : lo) = mid;
    }
    return 0.5L * (lo + hi);
}

// The equation's slope dv/dy at rest: the solved pair passes small signals at its inverse.
long double diodeRestingSlope()
{
    const long double e = std::exp (38.461536L * solveDiodeByBisection (0.0L));
    return 1.0L + 0.1L * 38.461536L * (e + 0.7L / e);
}

// The diode's output for a drive gain a: the solution measured from its resting level, scaled so
// that small signals pass at a gain of 0.9 whatever the drive.
long double diodeCurve (long double a, long double x)
{
    static const long double resting = solveDiodeByBisection (0.0L);
    static const long double slope = diodeRestingSlope();
    return 2.0L / a * 0.9L * (solveDiodeByBisection (0.5L * a * x) - resting) * slope;
}

// Each curve as the instrument defines it.
long double referenceCurve (int mode, float db, long double x)
{
    const long double a = gainOf (db);
    switch (mode)
    {
        case soft: return std::tanh (a * x) / a;
        case diode: return diodeCurve (a, x);
        case fold: return 0.7L * std::sin ((6.0L * (a - 1.0L) + 1.0L) * x);
        default: return x;
    }
}

// The curve at a held input: the same input twice leaves nothing to average over.
float heldOutput (int mode, float db, float x)
{
    qd::DriveShaper shaper;
    shaper.selectMode (mode);
    shaper.snapToCurrentMode();
    shaper.setDrive (db);
    shaper.process (x);
    return shaper.process (x);
}

qd::DriveShaper makeShaper (int mode, float db, double rate = 192000.0)
{
    qd::DriveShaper shaper;
    shaper.prepare (rate);
    shaper.selectMode (mode);
    shaper.snapToCurrentMode();
    shaper.setDrive (db);
    return shaper;
}
} // namespace

TEST (DriveShaperCurve, MatchesEachModesCurveAtChosenInputs)
{
    struct Row
    {
        int mode;
        float db;
        float x;
    };
    const Row rows[] = {
        { soft, 6.0f, 0.25f }, { soft, 12.0f, -0.8f }, { soft, 24.0f, 1.0f }, { soft, 24.0f, 0.001f }, { soft, 0.5f, 2.0f },
        { diode, 0.5f, 0.001f }, { diode, 0.5f, 0.5f }, { diode, 6.0f, -0.5f }, { diode, 12.0f, 1.0f }, { diode, 24.0f, -1.0f }, { diode, 24.0f, 3.0f },
        { fold, 6.0206f, 0.1f }, { fold, 6.0f, -0.3f }, { fold, 12.0f, 0.7f }, { fold, 24.0f, 0.05f }, { fold, 1.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        const long double expected = referenceCurve (row.mode, row.db, row.x);
        EXPECT_NEAR (heldOutput (row.mode, row.db, row.x), static_cast<double> (expected), 2.0e-6 + 1.0e-6 * std::abs ((double) expected))
            << "mode " << row.mode << " at " << row.db << " dB, x = " << row.x;
    }
}

TEST (DriveShaperCurve, PassesEverythingUnchangedAtZeroDecibels)
{
    for (int mode : { soft, diode, fold })
    {
        auto shaper = makeShaper (mode, 0.0f);
        for (float x : { 0.0f, 0.3f, -0.999f, 1.0f, 4.0f, -7.5f, 1.0e-6f })
            EXPECT_EQ (shaper.process (x), x) << "mode " << mode;
    }
}

TEST (DriveShaperCurve, SoftAtFullDriveLimitsToTheInverseGainAndKeepsSmallSignals)
{
    EXPECT_NEAR (heldOutput (soft, 24.0f, 1.0f), 1.0 / 15.848932, 1.0e-5);
    EXPECT_NEAR (heldOutput (soft, 24.0f, -3.0f), -1.0 / 15.848932, 1.0e-6);
    EXPECT_NEAR (heldOutput (soft, 24.0f, 1.0e-3f) / 1.0e-3f, 1.0, 1.0e-4);
}

TEST (DriveShaperCurve, DiodeSolvesItsEquationAndSaturates)
{
    // Solved to convergence the pair clips hard: the output grows only with the logarithm of a
    // loud input. Two Newton steps from y = v would leave it nearly linear (doubling the input
    // doubling the output).
    for (float db : { 6.0f, 12.0f, 24.0f })
    {
        const float half = heldOutput (diode, db, 0.5f);
        const float full = heldOutput (diode, db, 1.0f);
        EXPECT_GT (half, 0.0f);
        EXPECT_LT (full / half, 1.5f) << db << " dB";
    }

    // Both branches of the equation hold at the solved point: the reverse branch carries 0.7 of
    // the forward current, so equal inputs of opposite sign do not give mirrored outputs.
    const long double resting = solveDiodeByBisection (0.0L);
    for (float x : { -1.5f, -0.4f, -0.02f, 0.02f, 0.4f, 1.5f })
    {
        const long double a = gainOf (12.0f);
        const long double y = heldOutput (diode, 12.0f, x) * a / (1.8L * diodeRestingSlope()) + resting;
        const long double k = 38.461536L;
        const long double residual = y + 0.1L * (std::exp (k * y) - 0.7L * std::exp (-k * y)) - 0.5L * a * x;
        EXPECT_NEAR ((double) residual, 0.0, 2.0e-5 * (1.0 + std::abs (0.5 * (double) a * x))) << "x = " << x;
    }
    EXPECT_NE (heldOutput (diode, 12.0f, 0.4f), -heldOutput (diode, 12.0f, -0.4f));

    // Absurd inputs (a runaway resonance) still give finite, correctly signed output.
    for (float x : { 1.0e6f, -1.0e6f, 1.0e30f })
    {
        const float y = heldOutput (diode, 24.0f, x);
        EXPECT_TRUE (std::isfinite (y)) << x;
        EXPECT_EQ (y > 0.0f, x > 0.0f) << x;
    }
}

// Small signals pass the diode at the output scale's gain of 0.9 at every drive, as they would
// through a pair that stayed linear; loud ones are compressed, the more the higher the drive
// (at 6 dB a full-scale input comes out 6.6 dB below the small-signal gain, at 24 dB 19 dB
// below), while the output still rises with the input.
TEST (DriveShaperCurve, DiodeKeepsTheScalesGainForSmallSignalsAndCompressesLoudOnes)
{
    const auto gainDb = [] (float db, float x) { return 20.0 * std::log10 (heldOutput (diode, db, x) / x); };
    for (float db : { 0.5f, 6.0f, 12.0f, 24.0f })
        for (float x : { 1.0e-4f, -1.0e-4f, 2.0e-3f })
            EXPECT_NEAR (gainDb (db, x), 20.0 * std::log10 (0.9), 0.5) << db << " dB, x = " << x;

    struct Row
    {
        float db, leastCompressionDb;
    };
    for (const auto& row : { Row { 6.0f, 5.0 }, Row { 12.0f, 9.0 }, Row { 24.0f, 17.0 } })
        for (float x : { 1.0f, -1.0f })
        {
            EXPECT_LT (gainDb (row.db, x), 20.0 * std::log10 (0.9) - row.leastCompressionDb) << row.db << " dB, x = " << x;
            EXPECT_GT (std::abs (heldOutput (diode, row.db, x)), std::abs (heldOutput (diode, row.db, 0.5f * x))) << row.db << " dB";
        }
}

// A sound made before the diode was levelled plays it at its original level: the solution itself
// times the output scale and 0.9, 17.4 dB below the levelled curve, on every path of the shaper
// (the steady one, the whole solve of loud inputs, the curve a crossfade mixes), whether the level
// is set before the drive or after it.
TEST (DriveShaperCurve, DiodeAtItsOriginalLevelPlaysTheCurveSoundsWereMadeWith)
{
    static const long double resting = solveDiodeByBisection (0.0L);
    for (const bool levelFirst : { true, false })
        for (float db : { 6.0f, 12.0f, 24.0f })
            for (float x : { 1.0e-3f, -0.02f, 0.3f, -0.9f, 3.0f, -40.0f })
            {
                qd::DriveShaper shaper;
                shaper.selectMode (diode);
                shaper.snapToCurrentMode();
                if (levelFirst)
                    shaper.setDiodeLevel (qd::DiodeLevel::original);
                shaper.setDrive (db);
                if (! levelFirst)
                    shaper.setDiodeLevel (qd::DiodeLevel::original);

                const long double a = gainOf (db);
                const auto expected = static_cast<double> (2.0L / a * 0.9L * (solveDiodeByBisection (0.5L * a * x) - resting));
                const double tolerance = 1.0e-6 * std::abs (expected) + 1.0e-12;
                shaper.process (x);
                EXPECT_NEAR (shaper.process (x), expected, tolerance) << db << " dB, x = " << x << (levelFirst ? ", level first" : "");
                EXPECT_NEAR (shaper.shape (diode, x), expected, tolerance) << db << " dB, x = " << x << ", mixed curve";
            }
}

// The solver reaches the root to double precision whatever its start, so its float output is the
// exact curve's rounded value but for a unit in rare ties: a sweep over both signs, from tiny
// inputs to ones far past full scale, at a light, a middle and the full drive, and at a gain of 4
// the inputs on and beside the points where the start changes form (v = 0.5 gain x = +-8, the
// table's ends, and +-7.99 near the last pieces' ends).
TEST (DriveShaperCurve, DiodeRoundsTheExactCurveToFloatAcrossItsRange)
{
    int offByOne = 0;
    const auto check = [&] (float x, double gain)
    {
        const long double a = gain;
        const float expected = static_cast<float> (diodeCurve (a, x));
        const float y = qd::DriveShaper::curveAtPoint (diode, x, gain);
        const float unit = std::nextafter (std::abs (expected), std::numeric_limits<float>::infinity()) - std::abs (expected);
        EXPECT_LE (std::abs (y - expected), unit)
            << "x = " << x << " at a gain of " << gain;
        offByOne += y != expected;
    };
    for (double gain : { 1.06, 3.98, 15.848932 })
        for (double magnitude = 1.0e-6; magnitude < 1.0e5; magnitude *= 1.0371)
            for (double sign : { 1.0, -1.0 })
                check (static_cast<float> (sign * magnitude), gain);
    for (float seam : { 4.0f, 3.995f })
        for (float x : { seam, std::nextafter (seam, 0.0f), std::nextafter (seam, 5.0f) })
        {
            check (x, 4.0);
            check (-x, 4.0);
        }
    EXPECT_LT (offByOne, 5);
}

TEST (DriveShaperCurve, SilenceStaysSilentInEveryModeAndDrive)
{
    // The diode's resting voltage would otherwise put a drive-dependent DC level on silence.
    for (int mode : { soft, diode, fold })
        for (float db : { 0.01f, 0.5f, 12.0f, 24.0f })
        {
            auto shaper = makeShaper (mode, db);
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ (shaper.process (0.0f), 0.0f) << "mode " << mode << " at " << db << " dB";
        }
}

TEST (DriveShaperCurve, SoftAndDiodeRiseMonotonicallyAndAllStayBounded)
{
    for (float db : { 0.5f, 6.0f, 12.0f, 24.0f })
    {
        const double a = std::pow (10.0, db / 20.0);
        for (int mode : { soft, diode })
        {
            auto shaper = makeShaper (mode, db);
            shaper.process (-3.0f);
            float previous = shaper.process (-3.0f);
            for (float x = -3.0f; x <= 3.0f; x += 0.0005f)
            {
                const float y = shaper.process (x);
                ASSERT_GE (y, previous) << "mode " << mode << " at " << db << " dB, x = " << x;
                // The diode's logarithmic knee still rises at 3 (full drive gives 1.98 / a there).
                ASSERT_LE (std::abs (y), (mode == soft ? 1.0 : 2.1) / a + 1.0e-6) << "mode " << mode << " x = " << x;
                previous = y;
            }
        }

        // The fold rises only up to its first fold point and never exceeds 0.7.
        auto shaper = makeShaper (fold, db);
        const double g = 6.0 * (a - 1.0) + 1.0;
        const float edge = static_cast<float> (0.5 * pi / g);
        shaper.process (-edge);
        float previous = shaper.process (-edge);
        for (float x = -edge; x <= edge; x += edge / 2000.0f)
        {
            const float y = shaper.process (x);
            ASSERT_GE (y, previous - 1.0e-7f);
            previous = y;
        }
        for (float x = -3.0f; x <= 3.0f; x += 0.0005f)
            ASSERT_LE (std::abs (shaper.process (x)), 0.7f + 1.0e-6f);
    }
}

// Soft and fold average their curve over each step through the antiderivative. Small steps
// divide tiny differences of large values, so the result is compared with the exact divided
// difference on slowly moving sines; a sine near the top of the band makes steps large enough
// for the fold's half step to leave its first quadrant.
TEST (DriveShaperAntiAliasing, DividedDifferencesStayExactAtSmallSteps)
{
    for (int mode : { soft, fold })
        for (float db : { 0.1f, 6.0f, 24.0f })
            for (double frequency : { 50.0, 500.0, 5000.0, 60000.0 })
            {
                auto shaper = makeShaper (mode, db);
                const long double a = shaper.getDriveGain();
                const long double g = mode == soft ? a : 6.0L * (a - 1.0L) + 1.0L;
                float x1 = 0.0f;
                double worst = 0.0;
                for (int n = 0; n < 19200; ++n)
                {
                    const float x = static_cast<float> (0.5 * std::sin (2.0 * pi * frequency * n / 192000.0));
                    const long double u = g * x, u1 = g * x1;
                    long double expected;
                    if (mode == soft)
                        expected = std::abs (u - u1) < 0.001L ? std::tanh (u) / a
                                                                : (std::log (std::cosh (u)) - std::log (std::cosh (u1))) / (a * (u - u1));
                    else
                        expected = std::abs (u - u1) < 0.0001L ? 0.7L * std::sin (u) : 0.7L * (std::cos (u1) - std::cos (u)) / (u - u1);
                    worst = std::max (worst, std::abs (shaper.process (x) - (double) expected));
                    x1 = x;
                }
                EXPECT_LT (worst, 2.0e-6) << "mode " << mode << " at " << db << " dB, " << frequency << " Hz";
            }
}

TEST (DriveShaperDrive, ClampsIgnoresTinyMovesAndAlwaysReturnsToBypass)
{
    struct Row
    {
        std::vector<float> settings;
        float expectedDb;
    };
    const Row rows[] = {
        { { 30.0f }, 24.0f },
        { { -5.0f }, 0.0f },
        { { 6.0f, 6.0005f }, 6.0f },
        { { 6.0f, 6.002f }, 6.002f },
        { { 6.0f, std::nanf ("") }, 6.0f },
        { { 6.0f, INFINITY }, 6.0f },
        { { 0.0005f }, 0.0f },
        { { 2.0f, 0.0005f }, 0.0005f },
        { { 2.0f, 0.0005f, 0.0f }, 0.0f }, // a last step under 0.001 dB, but the way back to exactly 0 is always taken
    };
    for (const auto& row : rows)
    {
        qd::DriveShaper shaper;
        for (float db : row.settings)
            shaper.setDrive (db);
        EXPECT_FLOAT_EQ (shaper.getDrive(), row.expectedDb);
        EXPECT_NEAR (shaper.getDriveGain(), std::pow (10.0, row.expectedDb / 20.0), 1.0e-6 * shaper.getDriveGain());
    }

    // A drive that ramps down and lands on 0 with a tiny last step must not leave the stage
    // engaged: at 0.0005 dB the diode would still bend the signal.
    auto shaper = makeShaper (diode, 2.0f);
    shaper.setDrive (0.0005f);
    EXPECT_NE (shaper.process (0.5f), 0.5f);
    shaper.setDrive (0.0f);
    EXPECT_EQ (shaper.getDriveGain(), 1.0f);
    EXPECT_EQ (shaper.process (0.5f), 0.5f) << "back at 0 dB the stage is bypassed again";
}

TEST (DriveShaperDrive, AutomaticMakeupFollowsTheMode)
{
    EXPECT_NEAR (qd::DriveShaper::autoMakeupGain (qd::DriveMode::soft, 12.0f), std::pow (10.0, 0.5 * 12.0 / 20.0), 1.0e-5);
    EXPECT_NEAR (qd::DriveShaper::autoMakeupGain (qd::DriveMode::diode, 12.0f), std::pow (10.0, 0.45 * 12.0 / 20.0), 1.0e-5);
    EXPECT_NEAR (qd::DriveShaper::autoMakeupGain (qd::DriveMode::fold, 24.0f), std::pow (10.0, 0.4 * 24.0 / 20.0), 1.0e-5);
    // At its original level the diode gives back more, as sounds made then were balanced with.
    constexpr auto original = qd::DiodeLevel::original;
    EXPECT_NEAR (qd::DriveShaper::autoMakeupGain (qd::DriveMode::diode, 12.0f, original), std::pow (10.0, 0.55 * 12.0 / 20.0), 1.0e-5);
    EXPECT_NEAR (qd::DriveShaper::autoMakeupGain (qd::DriveMode::soft, 12.0f, original), std::pow (10.0, 0.5 * 12.0 / 20.0), 1.0e-5);
    EXPECT_EQ (qd::DriveShaper::autoMakeupGain (qd::DriveMode::diode, 0.01f, original), 1.0f);
    EXPECT_EQ (qd::DriveShaper::autoMakeupGain (qd::DriveMode::soft, 0.01f), 1.0f);
    EXPECT_EQ (qd::DriveShaper::autoMakeupGain (qd::DriveMode::fold, 0.0f), 1.0f);
}

TEST (DriveShaperModes, CrossfadeRunsTheMixLawFromOldToNewCurve)
{
    auto shaper = makeShaper (soft, 12.0f, 2000.0); // a 10-sample crossfade
    ASSERT_EQ (shaper.getCrossfadeLength(), 10);
    const float x = 0.4f;
    shaper.process (x);
    const float softValue = heldOutput (soft, 12.0f, x);
    const float foldValue = heldOutput (fold, 12.0f, x);

    shaper.selectMode (fold);
    EXPECT_TRUE (shaper.isCrossfading());
    for (int remaining = 10; remaining >= 1; --remaining)
    {
        const float t = 1.0f - remaining / 10.0f;
        EXPECT_NEAR (shaper.process (x), (1.0f - t) * softValue + t * foldValue, 1.0e-6f) << "remaining " << remaining;
    }
    EXPECT_FALSE (shaper.isCrossfading());
    EXPECT_FLOAT_EQ (shaper.process (x), foldValue);
}

TEST (DriveShaperModes, ChangesDuringACrossfadeWaitAndTheLatestWins)
{
    auto shaper = makeShaper (soft, 12.0f, 2000.0);
    shaper.selectMode (diode);
    ASSERT_EQ (shaper.getMode(), qd::DriveMode::diode);

    shaper.selectMode (fold);
    shaper.selectMode (soft); // a third change inside the first fade: only the latest waits
    EXPECT_EQ (shaper.getMode(), qd::DriveMode::diode) << "the running fade is not interrupted";
    EXPECT_TRUE (shaper.hasPendingMode());
    EXPECT_EQ (shaper.getPendingMode(), qd::DriveMode::soft);

    for (int i = 0; i < 9; ++i)
        shaper.process (0.2f);
    EXPECT_EQ (shaper.getMode(), qd::DriveMode::diode);
    shaper.process (0.2f); // the first fade ends and the pending one starts
    EXPECT_EQ (shaper.getMode(), qd::DriveMode::soft);
    EXPECT_EQ (shaper.getCrossfadeRemaining(), 10);
    EXPECT_FALSE (shaper.hasPendingMode());

    shaper.selectMode (fold);
    shaper.selectMode (soft); // asking for the mode already fading in drops the pending change
    EXPECT_FALSE (shaper.hasPendingMode());

    shaper.snapToCurrentMode();
    EXPECT_FALSE (shaper.isCrossfading());
    EXPECT_EQ (shaper.getMode(), qd::DriveMode::soft);
    EXPECT_FLOAT_EQ (shaper.process (0.2f), shaper.shape (soft, 0.2f));

    shaper.selectMode (7); // out of range: clamped to the last mode, never written past the weights
    EXPECT_EQ (shaper.getMode(), qd::DriveMode::fold);
    shaper.selectMode (-3);
    EXPECT_EQ (shaper.getPendingMode(), qd::DriveMode::soft);
}

TEST (DriveShaperModes, OutputNeverStepsMoreThanTheSlewLimitDuringAFade)
{
    auto shaper = makeShaper (soft, 24.0f, 4000.0); // a 20-sample crossfade
    unsigned seed = 1234u;
    float previous = 0.0f;
    float largestFadeStep = 0.0f;
    float largestSteadyStep = 0.0f;
    for (int n = 0; n < 20000; ++n)
    {
        if (n % 25 == 0)
            shaper.selectMode ((n / 25) % 3);
        const bool fading = shaper.isCrossfading();
        const float y = shaper.process (quarlow::test::drivefx::noiseSample (seed));
        (fading ? largestFadeStep : largestSteadyStep) = std::max (fading ? largestFadeStep : largestSteadyStep, std::abs (y - previous));
        previous = y;
    }
    EXPECT_LE (largestFadeStep, 0.3f + 1.0e-6f);
    EXPECT_GT (largestSteadyStep, 0.3f) << "the signal itself jumps further, so the limit was exercised";
}

TEST (DriveShaperModes, ResetClearsHistoryAndEndsTheFade)
{
    auto shaper = makeShaper (soft, 12.0f, 2000.0);
    shaper.process (0.9f);
    shaper.selectMode (fold);
    shaper.selectMode (diode);
    shaper.reset();
    EXPECT_FALSE (shaper.isCrossfading());
    EXPECT_FALSE (shaper.hasPendingMode());
    EXPECT_EQ (shaper.getMode(), qd::DriveMode::fold);
    // With a cleared history the first step averages the fold from 0 to x.
    const double g = 6.0 * (std::pow (10.0, 12.0 / 20.0) - 1.0) + 1.0;
    EXPECT_NEAR (shaper.process (0.1f), 0.7 * (1.0 - std::cos (g * 0.1)) / (g * 0.1), 1.0e-6);
}

// The out-of-line fold pair (the voice's two sides' main drive) gives each side, sample by
// sample and in its state, exactly what the side's own call gives: over steps too small to
// average, half steps beyond a quarter turn, silence, a sudden jump and NaN, where lanes fall back.
TEST (DriveShaperFoldPair, EachSideMatchesItsOwnCallToTheBit)
{
    struct Row
    {
        const char* name;
        float db;
        float level;     // loud at high drive: half steps beyond a quarter turn
        float rightStep; // > 0: the right side creeps by this step (below the averaging threshold)
    };
    const Row rows[] = {
        { "typical", 3.0f, 0.8f, 0.0f },
        { "loud at full drive", 24.0f, 1.5f, 0.0f },
        { "right creeping", 6.0f, 0.5f, 1.0e-6f },
        { "silence", 12.0f, 0.0f, 0.0f },
        { "huge input", 24.0f, 1.0e6f, 0.0f },
        { "not a number", 6.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto pairLeft = makeShaper (fold, row.db), pairRight = makeShaper (fold, row.db);
        auto ownLeft = makeShaper (fold, row.db), ownRight = makeShaper (fold, row.db);
        ASSERT_TRUE (pairLeft.isSteadyFold());
        unsigned seed = 11u;
        float right = 0.0f;
        for (int n = 0; n < 4000; ++n)
        {
            const float x = row.level * quarlow::test::drivefx::noiseSample (seed);
            right = row.rightStep > 0.0f && (n / 9) % 3 != 0 ? right + row.rightStep : row.level * quarlow::test::drivefx::noiseSample (seed);
            const auto [a, b] = qd::DriveShaper::processSteadyFoldPairOutOfLine (pairLeft, pairRight, x, right);
            const float expectedA = ownLeft.process (x), expectedB = ownRight.process (right);
            ASSERT_TRUE (qd::sameBits (a, expectedA) && qd::sameBits (b, expectedB))
                << "sample " << n << ": " << a << " / " << expectedA << ", " << b << " / " << expectedB;
        }
        EXPECT_TRUE (pairLeft.hasSameStateAs (ownLeft) && pairRight.hasSameStateAs (ownRight));
    }
}
