#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace quarlow::dsp
{
// The stage logic of a linear ADSR as the framework's envelope (juce::ADSR) has it, with the
// level and rates in Real: attack to 1, decay to the sustain level, sustain, release to 0, each
// stage without a duration left at once. The envelopes built on it say how their rates are
// worked out; one value at a time or a run of values, both give the same values.
template <typename Real>
class LinearAdsrStages
{
public:
    using Parameters = juce::ADSR::Parameters;

    const Parameters& getParameters() const noexcept { return parameters; }
    bool isActive() const noexcept { return stage != Stage::idle; }

    // Idle, level 0.
    void reset() noexcept
    {
        level = 0;
        stage = Stage::idle;
    }

    // Attack from the present level (no jump to 0 on a retrigger); with no attack time, decay
    // from 1; with neither, straight to the sustain level.
    void noteOn() noexcept
    {
        if (attackRate > 0)
        {
            stage = Stage::attack;
        }
        else if (decayRate > 0)
        {
            level = 1;
            stage = Stage::decay;
        }
        else
        {
            level = static_cast<Real> (parameters.sustain);
            stage = Stage::sustain;
        }
    }

    // One value. Inline: the voice steps several envelopes per sample.
    float getNextSample() noexcept
    {
        switch (stage)
        {
            case Stage::idle:
                return 0.0f;
            case Stage::attack:
                level += attackRate;
                if (level >= 1)
                {
                    level = 1;
                    goToNextStage();
                }
                break;
            case Stage::decay:
                level -= decayRate;
                if (level <= static_cast<Real> (parameters.sustain))
                {
                    level = static_cast<Real> (parameters.sustain);
                    goToNextStage();
                }
                break;
            case Stage::sustain:
                level = static_cast<Real> (parameters.sustain);
                break;
            case Stage::release:
                level -= releaseRate;
                if (level <= 0)
                    goToNextStage();
                break;
        }
        return static_cast<float> (level);
    }

    // The next numSamples values of getNextSample into out, a stage at a time. With stopAtIdle
    // it stops after the value at which the envelope falls idle and returns how many it wrote;
    // otherwise it writes and returns numSamples.
    // Inline, as the step above, so that it runs in the caller's engine clone.
    __attribute__ ((always_inline)) int render (float* out, int numSamples, bool stopAtIdle) noexcept
    {
        return renderValues<true> (out, 0, numSamples, stopAtIdle);
    }

    // The same steps for values nobody reads but the last: the state ends where render leaves
    // it, and out[numSamples - 1] holds the last value; the rest of out is left undefined.
    __attribute__ ((always_inline)) void advance (float* out, int numSamples) noexcept { renderValues<false> (out, 0, numSamples, false); }

    // render and advance for the values from `from` on, those before it written already by a
    // run stepped beside other chains (see run below).
    __attribute__ ((always_inline)) int renderFrom (float* out, int from, int numSamples, bool stopAtIdle) noexcept
    {
        return renderValues<true> (out, from, numSamples, stopAtIdle);
    }
    __attribute__ ((always_inline)) void advanceFrom (float* out, int from, int numSamples) noexcept
    {
        renderValues<false> (out, from, numSamples, false);
    }

    // A running stage (attack, decay, release) as a chain that steps beside others: the level
    // takes `step` per value, as runStage adds it, while ! (sign * level >= signedBound), which is
    // each stage's test (a sign of -1 turns "at or below the bound" into "at or above"; negating
    // is exact). The caller steps it, stops before the value that leaves the stage and hands the
    // level back with takeRunLevel; render then goes on from there.
    struct Run
    {
        Real level, step, sign, signedBound;
    };
    bool isRunning() const noexcept { return stage == Stage::attack || stage == Stage::decay || stage == Stage::release; }
    Run run() const noexcept
    {
        if (stage == Stage::attack)
            return { level, attackRate, Real (1), Real (1) };
        if (stage == Stage::decay)
            return { level, -decayRate, Real (-1), -static_cast<Real> (parameters.sustain) };
        return { level, -releaseRate, Real (-1), Real (0) };
    }
    void takeRunLevel (Real newLevel) noexcept { level = newLevel; }

protected:
    enum class Stage
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    // After new rates: a running stage that no longer has a duration ends at once.
    void leaveStageWithoutDuration() noexcept
    {
        if ((stage == Stage::attack && attackRate <= 0) || (stage == Stage::decay && (decayRate <= 0 || level <= static_cast<Real> (parameters.sustain)))
            || (stage == Stage::release && releaseRate <= 0))
            goToNextStage();
    }

    void goToNextStage() noexcept
    {
        switch (stage)
        {
            case Stage::attack:
                stage = decayRate > 0 ? Stage::decay : Stage::sustain;
                break;
            case Stage::decay:
                stage = Stage::sustain;
                break;
            case Stage::release:
                reset();
                break;
            case Stage::idle:
            case Stage::sustain:
                break;
        }
    }

    Parameters parameters;
    double sampleRate = 44100.0;
    Real level = 0, attackRate = 0, decayRate = 0, releaseRate = 0;
    Stage stage = Stage::idle;

private:
    // render, or with storeAll false advance: then runs of values and held stretches write
    // their last value alone.
    template <bool storeAll>
    __attribute__ ((always_inline)) int renderValues (float* out, int first, int numSamples, bool stopAtIdle) noexcept
    {
        if (numSamples < 1)
            return numSamples;
        const auto fillFrom = [out, numSamples] (int from, float value) noexcept
        {
            if (storeAll)
                std::fill (out + from, out + numSamples, value);
            else
                out[numSamples - 1] = value;
        };
        int i = first;
        while (i < numSamples)
        {
            switch (stage)
            {
                case Stage::idle:
                    fillFrom (i, 0.0f);
                    return numSamples;

                case Stage::sustain:
                    level = static_cast<Real> (parameters.sustain);
                    fillFrom (i, static_cast<float> (level));
                    return numSamples;

                case Stage::attack:
                    i = runStage<storeAll> (attackRate, out, i, numSamples, [] (Real v) noexcept { return ! (v >= 1); });
                    if (i < numSamples)
                    {
                        level = 1;
                        goToNextStage();
                        out[i++] = 1.0f;
                    }
                    break;

                case Stage::decay:
                {
                    const auto sustainLevel = static_cast<Real> (parameters.sustain);
                    i = runStage<storeAll> (-decayRate, out, i, numSamples, [sustainLevel] (Real v) noexcept { return ! (v <= sustainLevel); });
                    if (i < numSamples)
                    {
                        level = sustainLevel;
                        goToNextStage();
                        out[i++] = static_cast<float> (level);
                    }
                    break;
                }

                case Stage::release:
                    i = runStage<storeAll> (-releaseRate, out, i, numSamples, [] (Real v) noexcept { return ! (v <= 0); });
                    if (i < numSamples)
                    {
                        goToNextStage(); // idle: the value that ends the release is 0
                        out[i++] = static_cast<float> (level);
                        if (stopAtIdle)
                            return i;
                    }
                    break;
            }
        }
        return numSamples;
    }

    // Steps the level by `step` into out from i on while `inside` holds for it, as stepping value
    // by value does; returns where it stopped, with the level at the first value outside. Eight
    // at a time with one test: the level moves one way only (a sum with a step of one sign never
    // turns back), so when the eighth is inside, the seven before it are too. The level goes
    // through a local: the output could alias the members as far as the compiler knows.
    // Without storeAll only the last value of the eights is written, and the few after them.
    template <bool storeAll, typename Inside>
    int runStage (Real step, float* out, int i, int numSamples, Inside inside) noexcept
    {
        Real x = level;
        const int start = i;
        while (numSamples - i >= 8)
        {
            const Real a = x + step, b = a + step, c = b + step, d = c + step;
            const Real e = d + step, f = e + step, g = f + step, h = g + step;
            if (! inside (h))
                break;
            if (storeAll)
            {
                out[i] = static_cast<float> (a);
                out[i + 1] = static_cast<float> (b);
                out[i + 2] = static_cast<float> (c);
                out[i + 3] = static_cast<float> (d);
                out[i + 4] = static_cast<float> (e);
                out[i + 5] = static_cast<float> (f);
                out[i + 6] = static_cast<float> (g);
                out[i + 7] = static_cast<float> (h);
            }
            x = h;
            i += 8;
        }
        if (! storeAll && i > start)
            out[i - 1] = static_cast<float> (x);
        while (i < numSamples)
        {
            x += step;
            if (! inside (x))
                break;
            out[i++] = static_cast<float> (x);
        }
        level = x;
        return i;
    }
};
} // namespace quarlow::dsp
