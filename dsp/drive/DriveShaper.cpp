#include "DriveShaper.h"
#include "DiodeRootTable.h"
#include "FoldCurvePair.h"
#include "dsp/maths/EngineClones.h"
#include "dsp/maths/ExpLogMath.h"

#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanhTable.h"
#include "dsp/maths/TrigMath.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
namespace
{
// The diode clipper y + Is (e^(y/Vt) - 0.7 e^(-y/Vt)) = v, with Is = 0.1 and 1/Vt below.
constexpr double inverseVt = 38.461536;
constexpr double saturationCurrent = 0.1;
constexpr double reverseRatio = 0.7;
constexpr int maxSolverSteps = 8;

// The Halley step towards the root from y, given e^(y/Vt) and 0.7 e^(-y/Vt) there (the curvature
// comes free with the exponentials).
inline double halleyStep (double v, double y, double e, double reverse) noexcept
{
    const double f = saturationCurrent * (e - reverse) + (y - v);
    const double slope = saturationCurrent * inverseVt * (e + reverse) + 1.0;
    const double curvature = saturationCurrent * inverseVt * inverseVt * (e - reverse);
    return 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
}

// Convergence is cubic: once a step is this small the error left is below 1e-15.
constexpr double convergedStep = 1.0e-6;

// Halley steps from y until one is small enough; the bound is only a safeguard.
double refineDiode (double v, double y, int steps) noexcept
{
    for (int step = 0; step < steps; ++step)
    {
        const double e = explog::expInRange (std::clamp (inverseVt * y, -30.0, 30.0)); // in range: no second clamp
        const double delta = halleyStep (v, y, e, reverseRatio / e);
        y -= delta;
        if (std::abs (delta) < convergedStep)
            break;
    }
    return y;
}

// Inline in its callers, so that the steady diode path (processOther, an engine clone) runs it
// in the wide form and without a call.
// The table's start and its first step, for |v| below the table's end (the caller checks).
struct DiodeStep
{
    double y, delta;
};

__attribute__ ((always_inline)) inline DiodeStep firstDiodeStepWithinTable (double v) noexcept
{
    // Every input but a loud one at a high drive: the table starts within 2e-8 of the root,
    // and one step reaches double precision.
    const double y = piecewiseTable::evaluate<diodeRootTable::piecesPerUnit> (diodeRootTable::table, v - diodeRootTable::lowest);
    const double e = expByTable (inverseVt * y);
    return { y, halleyStep (v, y, e, reverseRatio / e) };
}

__attribute__ ((always_inline)) inline double solveDiode (double v) noexcept
{
    if (std::abs (v) < diodeRootTable::end) // also false for a NaN
    {
        const auto [y, delta] = firstDiodeStepWithinTable (v);
        if (std::abs (delta) < convergedStep)
            return y - delta;
        return refineDiode (v, y - delta, maxSolverSteps - 1);
    }

    // Beyond it, start from the root of the diode term alone, Is (e^s - 0.7 e^-s) = v, written as
    // 2 Is sqrt(0.7) sinh(s - ln sqrt(0.7)) = v; that lands within a few per cent of the true
    // root, and Halley steps then reach double precision in two steps, rarely three.
    constexpr double inflection = -0.17833747196936622;      // ln sqrt(0.7)
    constexpr double sinhScale = 0.16733200530681511;        // 2 Is sqrt(0.7)
    constexpr double sqrtReverseRatio = 0.83666002653407556; // sqrt(0.7)
    const double w = v / sinhScale;
    const double magnitude = std::abs (w);
    if (! (magnitude < 1.0e6)) // never in audio; also infinities and NaN: the steps clamp the exponent
        return refineDiode (v, (inflection + std::asinh (w)) / inverseVt, maxSolverSteps);

    // asinh(w) = ln(|w| + sqrt(w^2 + 1)) with the sign of w; the first step's exponentials follow
    // from the same sum q without an exp: e^s = sqrt(0.7) q^(+-1), 0.7 e^-s = sqrt(0.7) q^(-+1).
    const double q = magnitude + std::sqrt (magnitude * magnitude + 1.0);
    const double logQ = fastLog (q);
    const bool negative = w < 0.0;
    const double y = (inflection + (negative ? -logQ : logQ)) / inverseVt;
    const double up = sqrtReverseRatio * q;
    const double down = sqrtReverseRatio / q;
    const double delta = halleyStep (v, y, negative ? down : up, negative ? up : down);
    if (std::abs (delta) < convergedStep)
        return y - delta;
    return refineDiode (v, y - delta, maxSolverSteps - 1);
}

// The diode equation leaves a small voltage across the pair at zero input; it is taken out
// so that silence stays silent and drive changes cannot move the DC level.
const double diodeRestingLevel = solveDiode (0.0);

// The output scale 2 / max (a, 1) undoes the input's 0.5 a and 0.9 sets the level, as for a pair
// that passed small signals whole. Solved, the pair passes them at the slope of its solution at
// rest, 1 / (1 + Is/Vt (e^(y0/Vt) + 0.7 e^(-y0/Vt))), about 0.134 (-17.4 dB): dividing that slope
// out gives small signals the gain of 0.9 at every drive, while loud ones still bend into the
// pair's logarithmic knee.
const double diodeOutputGain = []
{
    const double e = std::exp (inverseVt * diodeRestingLevel);
    return 0.9 * (1.0 + saturationCurrent * inverseVt * (e + reverseRatio / e));
}();

// sin(h) / h for |h| <= pi/4: the sine kernel x + x z P(z) is x (1 + z P(z)), so its bracket is
// the quotient, within a unit or two in the last place of double of the kernel divided by h.
inline double sinOverArgumentWithinQuarterPi (double h) noexcept
{
    const auto& c = trig::sinCoefficients;
    const double z = h * h;
    const double z2 = z * z;
    const double low = c[0] + z * c[1];
    const double mid = c[2] + z * c[3];
    const double high = c[4] + z * c[5];
    return 1.0 + z * (low + z2 * (mid + z2 * high));
}

// 0.7 sin(middle) sin(half) / half, as the fold curve works it out for a step within a quarter turn
// and a middle below the reduction limit, to the bit: the sine's and the cosine's polynomials at
// the reduced middle and the sine's at the half step have one shape, so they run as three lanes of
// one vector, each lane the scalar operations in their order.
using FoldQuad = double __attribute__ ((vector_size (32)));
alignas (32) constexpr FoldQuad foldKernelCoefficients[6] = {
    { trig::sinCoefficients[0], trig::cosCoefficients[0], trig::sinCoefficients[0], trig::sinCoefficients[0] },
    { trig::sinCoefficients[1], trig::cosCoefficients[1], trig::sinCoefficients[1], trig::sinCoefficients[1] },
    { trig::sinCoefficients[2], trig::cosCoefficients[2], trig::sinCoefficients[2], trig::sinCoefficients[2] },
    { trig::sinCoefficients[3], trig::cosCoefficients[3], trig::sinCoefficients[3], trig::sinCoefficients[3] },
    { trig::sinCoefficients[4], trig::cosCoefficients[4], trig::sinCoefficients[4], trig::sinCoefficients[4] },
    { trig::sinCoefficients[5], trig::cosCoefficients[5], trig::sinCoefficients[5], trig::sinCoefficients[5] }
};

__attribute__ ((always_inline)) inline double foldOfStep (double middle, double half) noexcept
{
    // Through a pointer the compiler cannot see through: knowing the values, it would build each
    // vector from scalars on every use instead of reading it from memory.
    const FoldQuad* c = foldKernelCoefficients;
    asm ("" : "+r"(c));
    const auto [r, q] = trig::reduce (middle);
    const FoldQuad w = { r, r, half, half };
    const FoldQuad z = w * w;
    const FoldQuad z2 = z * z;
    const FoldQuad low = c[0] + z * c[1];
    const FoldQuad mid = c[2] + z * c[3];
    const FoldQuad high = c[4] + z * c[5];
    const FoldQuad poly = low + z2 * (mid + z2 * high);
    const double sine = r + r * z[0] * poly[0];
    const double cosine = trig::cosCoefficients[6] - trig::cosCoefficients[7] * z[1] + z2[1] * poly[1];
    const double sinc = 1.0 + z[2] * poly[2];
    return 0.7 * trig::pickAndNegate (sine, cosine, q & 1u, (q >> 1) & 1u) * sinc;
}

// Per mode, the share of the drive in dB that the automatic make-up gives back. The diode's knee
// is logarithmic, softer than the soft curve's limit, so its loudness falls less as the drive
// rises: it takes back less than soft, which keeps the two about as loud from light to full drive.
constexpr float modeMakeupExponents[DriveShaper::numModes] = { 0.5f, 0.45f, 0.4f };
// The diode at its original level, for sounds made with it: the output scale's 0.9 on the
// solution itself (17.4 dB below the matched level), and a make-up of 0.55 of the drive in dB.
constexpr double originalDiodeOutputGain = 0.9;
constexpr float originalDiodeMakeupExponent = 0.55f;
} // namespace

bool DriveShaper::hasSameStateAs (const DriveShaper& o) const noexcept
{
    return mode == o.mode && sameBits (modeWeights[0], o.modeWeights[0]) && sameBits (modeWeights[1], o.modeWeights[1])
           && sameBits (modeWeights[2], o.modeWeights[2]) && sameBits (drive, o.drive) && sameBits (driveGain, o.driveGain)
           && sameBits (lastInput, o.lastInput) && sameBits (lastOutput, o.lastOutput) && crossfadeLength == o.crossfadeLength
           && crossfadeRemaining == o.crossfadeRemaining && pendingMode == o.pendingMode && pending == o.pending
           && sameBits (softCache.argument, o.softCache.argument) && sameBits (softCache.value, o.softCache.value)
           && diodeLevel == o.diodeLevel;
}

double DriveShaper::diodeGainFor (DiodeLevel level) noexcept
{
    return level == DiodeLevel::original ? originalDiodeOutputGain : diodeOutputGain;
}

void DriveShaper::setDiodeLevel (DiodeLevel level) noexcept
{
    diodeLevel = level == DiodeLevel::original ? DiodeLevel::original : DiodeLevel::matched;
    diodeLevelGain = diodeGainFor (diodeLevel);
}

void DriveShaper::prepare (double sampleRate) noexcept
{
    const double rate = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : 44100.0;
    crossfadeLength = std::max (1, static_cast<int> (rate * 0.005 + 0.5));
    reset();
}

void DriveShaper::reset() noexcept
{
    makeWeightsOneHot();
    lastInput = 0.0f;
    lastOutput = 0.0f;
    crossfadeRemaining = 0;
    pending = false;
    updatePath();
}

void DriveShaper::snapToCurrentMode() noexcept
{
    makeWeightsOneHot();
    crossfadeRemaining = 0;
    pending = false;
    updatePath();
}

void DriveShaper::selectMode (int newMode) noexcept
{
    const auto requested = static_cast<DriveMode> (std::clamp (newMode, 0, numModes - 1));
    if (requested == mode)
    {
        pending = false;
        return;
    }

    if (crossfadeRemaining < 1)
    {
        makeWeightsOneHot(); // of the mode that now fades out
        mode = requested;
        crossfadeRemaining = crossfadeLength;
        updatePath();
    }
    else
    {
        pendingMode = requested;
        pending = true;
    }
}

void DriveShaper::setDrive (float driveDb) noexcept
{
    if (! std::isfinite (driveDb))
        return;
    const float clamped = std::clamp (driveDb, 0.0f, maxDriveDb);
    const bool returnsToBypass = clamped == 0.0f && drive != 0.0f;
    if (std::abs (clamped - drive) < 0.001f && ! returnsToBypass)
        return;
    drive = clamped;
    updateDriveGain (std::pow (10.0f, clamped / 20.0f));
    updatePath();
}

// The soft curve's rare paths: steps too small for the divided difference, and cache misses.
// Out of line, so that the inline curve stays small where it is used.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) float DriveShaper::softCurveAtPoint (double a, double u) noexcept
{
    // tanh(u) / u from the shared table (relative error below 4e-14, one polynomial for small
    // and large u alike); beyond it the exp form, where tanh is 1 within a few 1e-9.
    const double magnitude = std::abs (u);
    const double t = magnitude < tanhTable::end ? u * piecewiseTable::evaluate<tanhTable::piecesPerUnit> (tanhTable::table, magnitude)
                                                : fastTanh (u);
    return static_cast<float> (t / a);
}

__attribute__ ((noinline)) double DriveShaper::logCoshOutOfLine (double v) noexcept { return logCoshByTable (v); }

float DriveShaper::shape (int curveMode, float x) const noexcept
{
    const double a = driveGain;
    if (a <= 1.000001)
        return x;

    switch (curveMode)
    {
        case static_cast<int> (DriveMode::soft):  return softCurve (a, x);
        case static_cast<int> (DriveMode::diode): return diodeCurve (a, x);
        case static_cast<int> (DriveMode::fold):  return foldCurve (a, x);
        default: return x;
    }
}

float DriveShaper::diodeCurve (double a, float x) const noexcept
{
    return diodeCurveAtPoint (a, 2.0 / std::max (a, 1.0), diodeLevelGain, x);
}

inline float DriveShaper::diodeCurveAtPoint (double a, double scale, double levelGain, float x) noexcept
{
    const double v = 0.5 * a * x;
    return static_cast<float> (scale * (solveDiode (v) - diodeRestingLevel) * levelGain);
}

float DriveShaper::curveAtPoint (int curveMode, float x, double gain) noexcept
{
    if (! (gain > 1.000001))
        return x;

    switch (curveMode)
    {
        case static_cast<int> (DriveMode::soft):  return softCurveAtPoint (gain, gain * static_cast<double> (x));
        case static_cast<int> (DriveMode::diode): return diodeCurveAtPoint (gain, 2.0 / std::max (gain, 1.0), diodeOutputGain, x);
        case static_cast<int> (DriveMode::fold):  return static_cast<float> (0.7 * fastSin ((6.0 * (gain - 1.0) + 1.0) * static_cast<double> (x)));
        default: return x;
    }
}

// 0.7 sin(g x), averaged over the step: 0.7 (cos u1 - cos u) / (u - u1), written as
// 0.7 sin(mid) sin(h) / h so that small steps do not cancel. The inline sine stays within a few
// 1e-16 of the library's, far below float, without its call and huge-argument handling.
inline float DriveShaper::foldCurveAtGain (double g, float x) const noexcept
{
    const double u = g * x;
    const double u1 = g * lastInput;
    if (std::abs (u - u1) < 0.0001)
        return static_cast<float> (0.7 * fastSin (u));
    const double half = 0.5 * (u - u1);
    // The half step rarely leaves the first quadrant: a branch on it is predicted. Within it,
    // sin(h) / h straight from the sine's polynomial, without the reduction and the division.
    const double sinc = std::abs (half) <= trig::quarterPi ? sinOverArgumentWithinQuarterPi (half) : fastSinOfSteadyAngle (half) / half;
    return static_cast<float> (0.7 * fastSin (0.5 * (u + u1)) * sinc);
}

// The fold curve at the present drive, for the rare lanes of the pair form.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) float DriveShaper::foldCurveOutOfLine (float x) const noexcept
{
    return foldCurve (driveGain, x);
}

QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) FloatPair DriveShaper::processSteadyFoldPairOutOfLine (DriveShaper& s, DriveShaper& t, float x, float y) noexcept
{
    return processSteadyFoldPair (s, t, x, y);
}

float DriveShaper::processSoft (double a, float x) noexcept { return processSoftInline (a, x); }

QUARLOW_ENGINE_CLONES float DriveShaper::processOther (float x) noexcept
{
    if (path == Path::crossfade)
        return processCrossfade (x);

    // Steady on the fold or diode curve (the drive above the bypass and not soft, or the path
    // would say so): straight to the curve, with the gain's terms as setDrive left them. Here
    // only each curve's common case, the same operations as the curve's own; every other case
    // goes to the whole curve, out of line, so that this path calls nothing and keeps no frame.
    float y;
    if (path == Path::steadyFold)
    {
        const double u = foldGain * x;
        const double u1 = foldGain * lastInput;
        if (std::abs (u - u1) < 0.0001)
        {
            if (! (std::abs (u) < trig::reductionLimit))
                return processSteadyInFull (x);
            y = static_cast<float> (0.7 * fastSinWithinLimit (u));
        }
        else
        {
            const double half = 0.5 * (u - u1);
            const double middle = 0.5 * (u + u1);
            if (! (std::abs (half) <= trig::quarterPi && std::abs (middle) < trig::reductionLimit))
                return processSteadyInFull (x);
            y = static_cast<float> (foldOfStep (middle, half));
        }
    }
    else
    {
        const double v = 0.5 * static_cast<double> (driveGain) * x;
        if (! (std::abs (v) < diodeRootTable::end))
            return processSteadyInFull (x);
        const auto [root, delta] = firstDiodeStepWithinTable (v);
        if (! (std::abs (delta) < convergedStep))
            return processSteadyInFull (x);
        y = static_cast<float> (diodeScale * ((root - delta) - diodeRestingLevel) * diodeLevelGain);
    }
    lastOutput = y;
    lastInput = x;
    return y;
}

// The steady fold or diode curve whole, for the cases the path above leaves to it.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) float DriveShaper::processSteadyInFull (float x) noexcept
{
    const float y = mode == DriveMode::fold ? foldCurveAtGain (foldGain, x) : diodeCurveAtPoint (driveGain, diodeScale, diodeLevelGain, x);
    lastOutput = y;
    lastInput = x;
    return y;
}

// Out of line: its calls of `shape` would make the steady paths above save and restore registers.
__attribute__ ((noinline)) float DriveShaper::processCrossfade (float x) noexcept
{
    const float incoming = shape (static_cast<int> (mode), x);
    float outgoing = 0.0f;
    for (int i = 0; i < numModes; ++i)
        if (modeWeights[(size_t) i] != 0.0f)
            outgoing += shape (i, x) * modeWeights[(size_t) i];

    const float t = 1.0f - static_cast<float> (crossfadeRemaining) / static_cast<float> (crossfadeLength);
    const float mixed = (1.0f - t) * outgoing + t * incoming;
    // Two curves far apart can jump between samples while they are mixed; limit the step.
    const float y = std::clamp (mixed, lastOutput - 0.3f, lastOutput + 0.3f);

    lastInput = x;
    lastOutput = y;

    if (crossfadeRemaining-- == 1 && pending)
    {
        pending = false;
        if (pendingMode != mode)
        {
            makeWeightsOneHot();
            mode = pendingMode;
            crossfadeRemaining = crossfadeLength;
        }
    }
    updatePath();
    return y;
}

float DriveShaper::autoMakeupGain (DriveMode curveMode, float driveDb, DiodeLevel level) noexcept
{
    if (! (driveDb > 0.01f))
        return 1.0f;
    const int index = std::clamp (static_cast<int> (curveMode), 0, numModes - 1);
    const bool originalDiode = curveMode == DriveMode::diode && level == DiodeLevel::original;
    return std::pow (10.0f, (originalDiode ? originalDiodeMakeupExponent : modeMakeupExponents[index]) * driveDb / 20.0f);
}

void DriveShaper::makeWeightsOneHot() noexcept
{
    modeWeights.fill (0.0f);
    modeWeights[(size_t) std::clamp (static_cast<int> (mode), 0, numModes - 1)] = 1.0f;
}
} // namespace quarlow::dsp
