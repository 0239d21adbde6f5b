// The curves the editor draws come from the engine's own code: these check them against the
// engine run sample by sample.
#include "dsp/drive/DriveShaper.h"
#include "dsp/filter/VoiceFilter.h"
#include "dsp/filter/VoiceFilterResponse.h"
#include "dsp/modulation/Lfo.h"
#include "dsp/modulation/LfoShapeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;

// The filter run sample by sample and the computed response must use this same rate, or their
// levels are not comparable.
constexpr double filterRate = 96000.0;

// The filter's gain at one frequency, measured: a -40 dBFS sine, settled, then correlated with
// sine and cosine over whole cycles.
double measuredLevelDb (qd::FilterModel model, float cutoff, float resonance, float mix, float notch, double hz)
{
    // The spread is fixed at 0 and the other settings come from the caller, who passes the same
    // values to the response being checked.
    qd::VoiceFilter filter;
    filter.setCutoff (cutoff);
    filter.setResonance (resonance);
    filter.setPhaseMix (mix);
    filter.setPhaseNotchDepth (notch);
    filter.setPhaseSpread (0.0f);
    filter.prepare (filterRate);
    filter.selectModel (model);
    filter.snapToCurrentModel();

    const double amplitude = 0.01;
    // Phase advance per sample in radians. At 1000 Hz it is 2 pi / 96, so one cycle takes 96
    // samples.
    const double w = 2.0 * 3.14159265358979323846 * hz / filterRate;
    // 57600 samples run before anything is summed, so the start-up transient stays out of the
    // measurement. The sine is not restarted afterwards, which would bring a new transient.
    const int settle = static_cast<int> (0.6 * filterRate);
    // At least a quarter of a second of whole cycles: 25 Hz gives ceil (6.25) = 7 cycles, which is
    // 26880 samples. A part cycle would leave a remainder in both sums and bias the level.
    const int cycles = std::max (1, static_cast<int> (std::ceil (0.25 * hz)));
    const int measure = static_cast<int> (std::round (cycles * filterRate / hz));
    double re = 0.0, im = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double y = filter.process (static_cast<float> (amplitude * std::sin (w * n)));
        if (n >= settle)
        {
            re += y * std::sin (w * n);
            im += y * std::cos (w * n);
        }
    }
    // A sine of amplitude A correlated over N samples sums to A * N / 2, hence the factor 2 / N.
    // Joining the sine and cosine sums makes the result independent of the filter's phase shift.
    const double gain = 2.0 * std::sqrt (re * re + im * im) / measure / amplitude;
    // The lower bound keeps the logarithm finite for a silent output, which reads as -240 dB.
    return 20.0 * std::log10 (std::max (gain, 1.0e-12));
}

TEST (FilterResponseCurve, FollowsTheFilterAcrossModelsResonancesAndCutoffs)
{
    // Counts the points really compared, so that the skips below cannot empty the test unnoticed.
    // Of 180 combinations 168 lie in the frequency range, and more than 120 of them must also fall
    // in the level window.
    int compared = 0;
    for (int model = 0; model < 4; ++model)
        for (const float resonance : { 0.0f, 0.5f, 0.8f })
            for (const float cutoff : { 100.0f, 1000.0f, 8000.0f })
                for (const double ratio : { 0.25, 0.5, 1.0, 2.0, 4.0 })
                {
                    const double hz = cutoff * ratio;
                    // Only 8000 Hz at ratio 4, which is 32000 Hz, drops out here; the lowest
                    // point, 25 Hz, stays in.
                    if (hz < 20.0 || hz > 20000.0)
                        continue;
                    const auto m = static_cast<qd::FilterModel> (model);
                    const double drawn = qd::VoiceFilterResponse (m, cutoff, resonance, 0.5f, 1.0f, filterRate).levelDb (hz);
                    // The window is judged on the drawn level alone, before the costly
                    // measurement. Deep in the stopband a fixed dB tolerance would demand far more
                    // absolute accuracy.
                    if (drawn < -36.0 || drawn > 12.0)
                        continue;
                    const double measured = measuredLevelDb (m, cutoff, resonance, 0.5f, 1.0f, hz);
                    EXPECT_NEAR (drawn, measured, 0.25) << "model " << model << " res " << resonance << " cutoff " << cutoff << " at " << hz;
                    ++compared;
                }
    EXPECT_GT (compared, 120);
}

TEST (FilterResponseCurve, KnownLevelsAroundOneKilohertz)
{
    struct Case
    {
        qd::FilterModel model;
        float resonance, mix, notch;
        double hz, expectedDb, tolerance;
    };
    // The ladder rows match four equal one-pole stages at 1000 Hz: each loses about 3 dB at the
    // cutoff, 7 dB an octave above and 0.97 dB an octave below, giving -12, -28 and -3.9. The
    // phase rows have the mix at one end, where the level must be flat at 0 dB.
    const Case cases[] = {
        { qd::FilterModel::ladder, 0.0f, 0.5f, 1.0f, 1000.0, -12.0, 0.1 },
        { qd::FilterModel::ladder, 0.0f, 0.5f, 1.0f, 2000.0, -28.0, 0.1 },
        { qd::FilterModel::ladder, 0.0f, 0.5f, 1.0f, 500.0, -3.9, 0.1 },
        { qd::FilterModel::diode, 0.5f, 0.5f, 1.0f, 1000.0, -6.0, 0.1 },
        { qd::FilterModel::phase, 0.0f, 0.0f, 1.0f, 1000.0, 0.0, 1.0e-6 },
        { qd::FilterModel::phase, 0.0f, 1.0f, 0.0f, 1000.0, 0.0, 1.0e-6 },
        { qd::FilterModel::phase, 0.5f, 0.0f, 1.0f, 300.0, 0.0, 1.0e-6 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (qd::VoiceFilterResponse (c.model, 1000.0f, c.resonance, c.mix, c.notch, filterRate).levelDb (c.hz), c.expectedDb, c.tolerance)
            << static_cast<int> (c.model) << " at " << c.hz;

    // With the mix halfway and full notch depth the cutoff is a deep notch. Only an upper bound is
    // checked, since tiny numerical differences shift such a level by many dB.
    EXPECT_LT (qd::VoiceFilterResponse (qd::FilterModel::phase, 1000.0f, 0.0f, 0.5f, 1.0f, filterRate).levelDb (1000.0), -36.0);
}

TEST (DriveCurve, PointCurveMatchesTheShaperOnASlowRamp)
{
    for (int mode = 0; mode < qd::DriveShaper::numModes; ++mode)
        for (const float db : { 0.0f, 3.0f, 6.0f, 12.0f, 24.0f })
        {
            qd::DriveShaper shaper;
            shaper.prepare (96000.0);
            shaper.selectMode (mode);
            shaper.snapToCurrentMode();
            shaper.setDrive (db);
            // The shaper takes its drive in dB but the curve takes a linear factor: 6 dB is about
            // 1.995, 24 dB about 15.85.
            const double gain = std::pow (10.0, db / 20.0);

            // The input moves by only 0.00001 per sample from -1 to 1, so the running shaper can
            // be held against a curve that depends on the present input alone.
            constexpr int steps = 200000;
            double worst = 0.0;
            for (int i = 0; i <= steps; ++i)
            {
                const float x = -1.0f + 2.0f * static_cast<float> (i) / steps;
                const float y = shaper.process (x);
                // The first sample is processed but not compared: it is a jump to -1, not a step
                // of the ramp.
                if (i > 0)
                    worst = std::max (worst, std::abs (static_cast<double> (y) - qd::DriveShaper::curveAtPoint (mode, x, gain)));
            }
            EXPECT_LT (worst, 1.0e-3) << "mode " << mode << " at " << db << " dB";
        }
}

TEST (DriveCurve, DiodeBendsLikeAClipper)
{
    // At 6 dB half the input already reaches well over half of the peak.
    const double gain = std::pow (10.0, 6.0 / 20.0);
    const int diodeMode = static_cast<int> (qd::DriveMode::diode);
    const double half = qd::DriveShaper::curveAtPoint (diodeMode, 0.5f, gain);
    const double peak = qd::DriveShaper::curveAtPoint (diodeMode, 1.0f, gain);
    // A straight line would give 0.5 here, so 0.70 shows the bend.
    EXPECT_NEAR (half / peak, 0.70, 0.03);
    // Mode 0 at unity gain must return the input exactly, hence no tolerance.
    EXPECT_EQ (qd::DriveShaper::curveAtPoint (0, 0.3f, 1.0), 0.3f);
}

TEST (LfoShapes, SharedShapesAreWhatTheLfoPlays)
{
    for (int shape = 0; shape < 3; ++shape)
    {
        qd::Lfo lfo;
        lfo.prepare (1000.0);
        lfo.update (1.0f, 0.0f, 0.0f, shape, 0);
        for (int n = 0; n < 1000; ++n)
        {
            // The phase is read before process() because the value played belongs to the phase at
            // which the call starts.
            const float q = static_cast<float> (lfo.getPhase());
            EXPECT_EQ (lfo.process(), qd::lfoShapeValue (static_cast<qd::LfoShape> (shape), q, 0.0f)) << shape << " at " << n;
        }
    }
    EXPECT_EQ (qd::lfoShapeValue (qd::LfoShape::triangle, 0.0f, 0.0f), -1.0f);
    // 120 beats per minute are 2 per second, so a cycle of half a beat runs 4 times a second. A
    // length of 0 must give 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ (qd::Lfo::syncedCyclesPerSecond (120.0f, 0.5f), 4.0);
    EXPECT_EQ (qd::Lfo::syncedCyclesPerSecond (120.0f, 0.0f), 0.0);
}
} // namespace
