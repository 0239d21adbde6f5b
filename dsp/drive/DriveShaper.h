#pragma once

#include "DriveMode.h"
#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/LogCoshTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quarlow::dsp
{
struct FloatPair;

// The drive waveshaper: soft (tanh), diode (an asymmetric diode clipper) or fold (a sine
// fold). Soft and fold are anti-aliased with first-order antiderivatives. A mode change
// crossfades over 5 ms; a change during a crossfade waits until it ends (the latest wins).
// Runs at the oversampled rate and owns no heap memory, so the voice can copy it freely.
class DriveShaper
{
public:
    static constexpr int numModes = 3;
    static constexpr float maxDriveDb = 24.0f;

    // Sets the crossfade length for this rate, clears the signal history and ends any
    // crossfade or pending change; keeps the mode and the drive.
    void prepare (double sampleRate) noexcept;

    // Clears the signal history and ends any crossfade or pending change on the current mode.
    void reset() noexcept;

    // Note-on: ends any crossfade on the mode that was fading in and drops a pending change;
    // the signal history carries on.
    void snapToCurrentMode() noexcept;

    // From steady state a different mode starts a crossfade; during one it becomes the pending
    // mode; asking for the mode already selected drops a pending change. Out-of-range indices
    // are clamped to the three modes.
    void selectMode (int newMode) noexcept;

    // Clamps to [0, 24] dB. Moves under 0.001 dB are ignored, except a return to exactly 0 dB,
    // which must always restore the bypass; non-finite values are ignored.
    void setDrive (float driveDb) noexcept;

    // One mode's curve at the present drive, anti-aliased against the last input; changes
    // nothing. An unknown mode passes x.
    float shape (int curveMode, float x) const noexcept;

    float process (float x) noexcept
    {
        // The common case, soft and steady, goes straight to its curve.
        if (path == Path::steadySoft)
            return processSoft (driveGain, x);
        if (path == Path::steadyBypass)
            return passThrough (x);
        return processOther (x);
    }

    // The same with the soft curve's common path inline, for the per-sample loops of the voice
    // (its main drive, the multiband drive's bands); elsewhere the call keeps the caller small.
    float processInline (float x) noexcept
    {
        if (path == Path::steadySoft)
            return processSoftInline (driveGain, x);
        if (path == Path::steadyBypass)
            return passThrough (x);
        return processOther (x);
    }

    // Whether `process` takes the soft curve's steady path now: no crossfade, soft mode, a drive
    // above the bypass. Only `selectMode`, `setDrive`, `reset` and `snapToCurrentMode` change it.
    bool isSteadySoft() const noexcept { return path == Path::steadySoft; }

    // `processInline` for a caller that has checked `isSteadySoft` once for a whole stretch.
    float processSteadySoft (float x) noexcept { return processSoftInline (driveGain, x); }

    // Whether `process` takes the fold curve's steady path now: no crossfade, fold mode, a drive
    // above the bypass. Only `selectMode`, `setDrive`, `reset` and `snapToCurrentMode` change it.
    bool isSteadyFold() const noexcept { return path == Path::steadyFold; }

    // `processInline` of x on s and of y on t, both steady on the fold curve at the same drive gain
    // (the two stereo sides' shapers of a band), to the bit; defined in FoldCurvePair.h.
    static FloatPair processSteadyFoldPair (DriveShaper& s, DriveShaper& t, float x, float y) noexcept;
    // The same with the fold curve's gain of s worked out by the caller, once for a stretch over
    // which it holds (foldGainOf).
    static FloatPair processSteadyFoldPair (DriveShaper& s, DriveShaper& t, float x, float y, double foldGain) noexcept;
    static double foldGainOf (const DriveShaper& s) noexcept { return s.foldGain; }
    // The same as one call, for a caller whose own loop would only grow crowded with it inline.
    static FloatPair processSteadyFoldPairOutOfLine (DriveShaper& s, DriveShaper& t, float x, float y) noexcept;

    // Whether `process` passes its input through now (no crossfade, a drive at the bypass).
    bool isSteadyBypass() const noexcept { return path == Path::steadyBypass; }

    // The signal history of the steady paths, for a caller that runs them over a stretch in its
    // own form (the multiband drive runs both stereo sides' bands as the lanes of vectors) and
    // hands back the history that sample-by-sample processing would have left.
    struct History
    {
        float lastInput = 0.0f;
        float lastOutput = 0.0f;
        double cacheArgument = 0.0;
        double cacheValue = 0.0;
    };
    History getHistory() const noexcept { return { lastInput, lastOutput, softCache.argument, softCache.value }; }
    void setHistory (const History& h) noexcept
    {
        lastInput = h.lastInput;
        lastOutput = h.lastOutput;
        softCache = { h.cacheArgument, h.cacheValue };
    }

    // A mode's curve at one point for a linear drive gain, without the anti-aliasing that
    // `process` applies between samples; at a gain of 1 (0 dB) every mode passes x, as the
    // shaper bypasses there. An unknown mode passes x.
    static float curveAtPoint (int curveMode, float x, double gain) noexcept;

    // The automatic make-up gain for a mode at a drive, 1 at 0.01 dB and below; the diode's
    // share of the drive depends on its level.
    static float autoMakeupGain (DriveMode curveMode, float driveDb, DiodeLevel level = DiodeLevel::matched) noexcept;

    // The level of the diode curve (matched unless set); the other curves do not depend on it.
    void setDiodeLevel (DiodeLevel level) noexcept;
    DiodeLevel getDiodeLevel() const noexcept { return diodeLevel; }

    // Whether this is in exactly the state of another, so that the same inputs give both the
    // same outputs from here on (the voice renders one side for both while they agree).
    bool hasSameStateAs (const DriveShaper& other) const noexcept;

    DriveMode getMode() const noexcept { return mode; }
    float getDrive() const noexcept { return drive; }
    float getDriveGain() const noexcept { return driveGain; }
    bool isCrossfading() const noexcept { return crossfadeRemaining > 0; }
    bool hasPendingMode() const noexcept { return pending; }
    DriveMode getPendingMode() const noexcept { return pendingMode; }
    std::int32_t getCrossfadeLength() const noexcept { return crossfadeLength; }
    std::int32_t getCrossfadeRemaining() const noexcept { return crossfadeRemaining; }

private:
    // Which way `process` goes, kept up to date by everything that changes the mode, the drive or
    // the crossfade, so that each sample tests one value: the soft curve while it is steady, the
    // bypass at 0 dB (every curve is x then: what processOther does, without the call), the diode
    // or the fold curve while steady (processOther), or a crossfade (processOther).
    enum class Path : std::uint8_t
    {
        steadySoft,
        steadyBypass,
        steadyDiode,
        steadyFold,
        crossfade
    };
    void updatePath() noexcept
    {
        const double a = driveGain;
        if (crossfadeRemaining > 0)
            path = Path::crossfade;
        else if (a <= 1.000001)
            path = Path::steadyBypass;
        else
            path = mode == DriveMode::soft ? Path::steadySoft : mode == DriveMode::diode ? Path::steadyDiode : Path::steadyFold;
    }
    float passThrough (float x) noexcept
    {
        lastOutput = x;
        lastInput = x;
        return x;
    }
    float processSoft (double a, float x) noexcept;
    float processSoftInline (double a, float x) noexcept
    {
        const float y = softCurve (a, x);
        lastOutput = y;
        lastInput = x;
        return y;
    }

    // tanh(a x) / a, averaged over the step from the last input through its antiderivative
    // log(cosh(a x)) / a^2. In double: the divided difference of nearly equal logs loses every
    // digit float has at small steps.
    float softCurve (double a, float x) const noexcept
    {
        const double u = a * x;
        const double u1 = a * lastInput;
        if (std::abs (u - u1) < 0.001)
            return softCurveAtPoint (a, u);

        // The step's reciprocal needs only the inputs, so its division runs while the table is
        // read instead of after it.
        const double reciprocal = 1.0 / (a * (u - u1));
        // The previous sample usually computed log(cosh(u1)) already.
        const double previous = u1 == softCache.argument ? softCache.value : logCoshOutOfLine (u1);
        const double current = logCoshByTable (u);
        softCache = { u, current };
        return static_cast<float> ((current - previous) * reciprocal);
    }

    static float softCurveAtPoint (double a, double u) noexcept;
    static double logCoshOutOfLine (double v) noexcept;
    float processOther (float x) noexcept;
    float processCrossfade (float x) noexcept;
    float processSteadyInFull (float x) noexcept;
    float diodeCurve (double a, float x) const noexcept;
    // The diode curve with its output scale 2 / max (a, 1) and its level's gain worked out by the
    // caller.
    [[gnu::always_inline]] static float diodeCurveAtPoint (double a, double scale, double levelGain, float x) noexcept;
    [[gnu::always_inline]] float foldCurve (double a, float x) const noexcept { return foldCurveAtGain (6.0 * (a - 1.0) + 1.0, x); }
    // The fold curve for its gain g = 6 (a - 1) + 1.
    [[gnu::always_inline]] float foldCurveAtGain (double g, float x) const noexcept;
    void updateDriveGain (float gain) noexcept
    {
        driveGain = gain;
        const double a = gain;
        diodeScale = 2.0 / std::max (a, 1.0);
        foldGain = 6.0 * (a - 1.0) + 1.0;
        diodeLevelGain = diodeGainFor (diodeLevel);
    }
    static double diodeGainFor (DiodeLevel level) noexcept;
    float foldCurveOutOfLine (float x) const noexcept;
    void makeWeightsOneHot() noexcept;

    DriveMode mode = DriveMode::soft;
    std::array<float, numModes> modeWeights { 1.0f, 0.0f, 0.0f };
    float drive = 0.0f;
    float driveGain = 1.0f;
    // Taken from driveGain whenever it changes, so that the steady curves need not work them out
    // per sample: the diode curve's output scale and the fold curve's gain.
    double diodeScale = 2.0;
    double foldGain = 1.0;
    // The diode curve's gain for its level, set with the level. Read only above the bypass, where
    // setDrive has run, which sets it too (the default's value lives in the source file).
    DiodeLevel diodeLevel = DiodeLevel::matched;
    double diodeLevelGain = 0.0;
    float lastInput = 0.0f;
    float lastOutput = 0.0f;
    std::int32_t crossfadeLength = 1;
    std::int32_t crossfadeRemaining = 0;
    DriveMode pendingMode = DriveMode::soft;
    bool pending = false;
    Path path = Path::steadyBypass;

    // The last log-cosh the soft curve evaluated, reused as the next step's starting value.
    // A pure cache keyed by its argument: it never changes a result.
    struct LogCoshCache
    {
        double argument = 0.0;
        double value = 0.0;
    };
    mutable LogCoshCache softCache;
};
} // namespace quarlow::dsp
