/*
 * Checks a sub oscillator's pitch, level, waveforms, restart crossfade and stability by setting
 * its public fields directly and drawing samples from it. Each oscillator is prepared before its
 * frequency is set, because the phase increment depends on the sample rate. Expected samples come
 * from evaluatePdWave, from a formula written out in the test, or from a second oscillator run in
 * step. Rendering advances the phase, so oscillators being compared must be given the same number
 * of samples.
 */
#include "dsp/oscillators/SubOscillator.h"

#include "dsp/maths/SameBits.h"
#include "GeneratorMeasurements.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using quarlow::dsp::evaluatePdWave;
using quarlow::dsp::getPdWaveNormalisationGains;
using quarlow::dsp::PdWave;
using quarlow::dsp::sameBits;
using quarlow::dsp::SubOscillator;
using namespace quarlow::test;

constexpr double kRate = 96000.0;
constexpr double kNote45Hz = 110.0;

// The gain is looked up by the wave's own index, so wave and gain must change together. Phase and
// increment are left alone, which lets a test call this between two samples.
void setPdWave (SubOscillator& sub, PdWave wave, float amount)
{
    sub.mode = SubOscillator::pd;
    sub.wave = wave;
    sub.gain = getPdWaveNormalisationGains()[static_cast<int> (wave)];
    sub.amount = amount;
}

// The oscillator is taken by reference and keeps its new state, so a later call carries on where
// this one stopped.
std::vector<float> render (SubOscillator& sub, size_t count)
{
    return renderSamples (count, [&] { return sub.renderSample(); });
}

TEST (SubOscillator, OctaveSemitoneAndFineSetThePitchAgainstNote45)
{
    // Index 2 is the note's own pitch and each step doubles or halves it: index 0 gives 110 / 4 =
    // 27.5 Hz. Semitones and cents multiply on top, so index 1 with -7 semitones gives about 36.7
    // Hz.
    struct Case { int octaveIndex; float semitones, cents; double expectedHz; };
    const Case cases[] = {
        { 0, 0.0f, 0.0f, 27.5 },  // "-2"
        { 1, 0.0f, 0.0f, 55.0 },  // "-1", the default
        { 2, 0.0f, 0.0f, 110.0 },
        { 3, 0.0f, 0.0f, 220.0 },
        { 4, 0.0f, 0.0f, 440.0 }, // "+2"
        { 1, 12.0f, 0.0f, 110.0 },
        { 1, -7.0f, 0.0f, 55.0 * std::pow (2.0, -7.0 / 12.0) },
        { 2, 0.0f, 50.0f, 110.0 * std::pow (2.0, 50.0 / 1200.0) },
        { 2, 0.0f, -50.0f, 110.0 * std::pow (2.0, -50.0 / 1200.0) },
    };
    for (const auto& c : cases)
    {
        SubOscillator sub;
        sub.prepare (kRate);
        sub.setFrequency (static_cast<float> (kNote45Hz) * SubOscillator::pitchRatio (c.octaveIndex, c.semitones, c.cents));
        // The tolerance of 0.25 Hz is far smaller than the finest change tested: 50 cents above
        // 110 Hz is 113.2 Hz.
        EXPECT_NEAR (measureFundamentalHz (render (sub, size_t { 1 } << 17), kRate, 15.0), c.expectedHz, 0.25)
            << "octave " << c.octaveIndex << " st " << c.semitones << " ct " << c.cents;
    }
}

TEST (SubOscillator, SineAndWaveLevels)
{
    // No mode is set here, so this also shows that a new oscillator plays the sine.
    SubOscillator sine;
    sine.prepare (kRate);
    sine.setFrequency (55.0f);
    const auto s = render (sine, 96000); // 55 whole cycles
    EXPECT_NEAR (rms (s), std::sqrt (0.5), 1.0e-3);
    EXPECT_NEAR (*std::max_element (s.begin(), s.end()), 1.0f, 1.0e-4f);

    // In wave mode every wave at full amount, with its table gain, has the saw's level.
    SubOscillator saw;
    saw.prepare (kRate);
    setPdWave (saw, PdWave::saw, 1.0f);
    saw.setFrequency (55.0f);
    const double sawRms = rms (render (saw, 96000));
    // Index 0 is the saw itself, the reference, so the comparison starts at 1.
    for (int w = 1; w < 10; ++w)
    {
        SubOscillator sub;
        sub.prepare (kRate);
        setPdWave (sub, static_cast<PdWave> (w), 1.0f);
        sub.setFrequency (55.0f);
        EXPECT_NEAR (rms (render (sub, 96000)) / sawRms, 1.0, 0.02) << "wave " << w;
    }
}

TEST (SubOscillator, WaveModeIsThePlainWaveWithoutSmoothing)
{
    SubOscillator sub;
    sub.prepare (kRate);
    setPdWave (sub, PdWave::pwm, 0.3f);
    sub.setFrequency (960.0f); // 100 samples a cycle
    const auto out = render (sub, 1000);
    const float gain = getPdWaveNormalisationGains()[8];
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float p = std::fmod (static_cast<float> (i) * sub.increment, 1.0f);
        // The phase computed here and the one the oscillator accumulates can round to opposite
        // sides of an edge, so samples next to an edge are left out. With 100 samples a cycle,
        // sample 50 is skipped while 49 and 51 are checked.
        if (std::abs (p - 0.5f) > 1.0e-3f && p > 1.0e-3f && p < 0.999f)
        {
            // Exact equality is the point: an edge smoothed over several samples would give values
            // between plus and minus the gain.
            ASSERT_EQ (out[i], (p < 0.5f ? 1.0f : -1.0f) * gain) << i;
        }
    }

    SubOscillator ressaw;
    ressaw.prepare (kRate);
    setPdWave (ressaw, PdWave::ressaw, 0.6f);
    // The phase can be set by hand because a sample is computed from the current phase before it
    // advances. No frequency is needed for a single sample.
    ressaw.phase = 0.37f;
    EXPECT_EQ (ressaw.renderSample(), evaluatePdWave (5, 0.37f, 0.6f, 16.0f) * ressaw.gain);

    SubOscillator otherMode;
    otherMode.prepare (kRate);
    setPdWave (otherMode, PdWave::halfsine, 0.5f);
    otherMode.mode = 7; // any non-zero mode plays the wave
    otherMode.phase = 0.6f;
    EXPECT_EQ (otherMode.renderSample(), evaluatePdWave (4, 0.6f, 0.5f, 16.0f) * otherMode.gain);
}

TEST (SubOscillator, RestartCrossfadesFromTheOldWaveformToPhaseZero)
{
    SubOscillator running;
    running.prepare (kRate);
    setPdWave (running, PdWave::restriangle, 0.8f);
    running.setFrequency (73.0f);
    // After 5000 samples the phase is near 0.8 of a cycle, so the restart jumps from the middle of
    // the wave.
    render (running, 5000);
    // The copy must be taken before the restart. It plays on undisturbed and supplies the outgoing
    // side of the expected crossfade.
    SubOscillator old = running;

    running.restartPhase();
    // The mode changes after the restart, so the fade must go on playing the old wave in its old
    // mode while the new side is already a sine.
    running.mode = SubOscillator::sine; // the note-on that restarts may also switch the mode
    EXPECT_EQ (running.phase, 0.0f);
    // 480 samples are 5 ms at 96 kHz.
    ASSERT_EQ (running.crossfadeLength, 480);

    for (int i = 0; i < 600; ++i)
    {
        const float x = i < 480 ? static_cast<float> (i) / 480.0f : 1.0f;
        // The weight of the new sound follows a smooth curve: 0 at the first sample, so the output
        // does not jump, 0.156 a quarter of the way in, and 0.5 at sample 240. From sample 480 on
        // only the new sine is left.
        const float s = x * x * (3.0f - 2.0f * x);
        // The sine carries no gain factor, although the oscillator still holds the gain of the
        // wave it played before.
        const float fresh = std::sin (6.2831855f * std::fmod (static_cast<float> (i) * running.increment, 1.0f));
        ASSERT_NEAR (running.renderSample(), (1.0f - s) * old.renderSample() + s * fresh, 1.0e-4f) << i;
    }
}

TEST (SubOscillator, PrepareAndReset)
{
    SubOscillator sub;
    sub.prepare (88200.0);
    EXPECT_EQ (sub.crossfadeLength, 441);
    EXPECT_FLOAT_EQ (sub.inverseSampleRate, 1.0f / 88200.0f);

    sub.setFrequency (100.0f);
    render (sub, 100);
    // Starts a crossfade so that reset has one to cancel.
    sub.restartPhase();
    sub.reset();
    EXPECT_EQ (sub.phase, 0.0f);
    // Reset clears the increment too, so the frequency must be set again before the oscillator
    // will move.
    EXPECT_EQ (sub.increment, 0.0f);
    EXPECT_EQ (sub.crossfadeRemaining, 0);

    // A rate of zero must not lead to a division by zero: the inverse becomes 0, the crossfade
    // keeps at least one sample, and any frequency then gives a zero increment.
    sub.prepare (0.0);
    EXPECT_EQ (sub.inverseSampleRate, 0.0f);
    EXPECT_EQ (sub.crossfadeLength, 1);
    sub.setFrequency (100.0f);
    EXPECT_EQ (sub.increment, 0.0f);
}

TEST (SubOscillator, ThirtySecondsIdleOrPlayingStayFiniteAndNormal)
{
    const int samples = 30 * 96000;
    SubOscillator idle, playing;
    idle.prepare (kRate);
    playing.prepare (kRate);
    setPdWave (playing, PdWave::respulse, 1.0f);
    playing.setFrequency (41.2f);
    for (int i = 0; i < samples; ++i)
    {
        // Restarts once a second, the first time at sample 0, so the long run also passes through
        // 30 crossfades.
        if (i % 96000 == 0)
            playing.restartPhase();
        ASSERT_TRUE (isCleanSample (idle.renderSample()) && isCleanSample (playing.renderSample())) << i;
        // The range is half open: a phase that reaches 1 must already have wrapped.
        ASSERT_TRUE (playing.phase >= 0.0f && playing.phase < 1.0f);
    }
}

TEST (SubOscillator, RenderingAllocatesNothing)
{
    SubOscillator sub;
    sub.prepare (kRate);
    setPdWave (sub, PdWave::square, 0.5f);
    sub.setFrequency (55.0f);

    // The guard comes after the setup, so only rendering, the restart and the reset are counted.
    AllocationGuard guard;
    float sink = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        // The restart brings a whole crossfade inside the guarded stretch.
        if (i == 3000)
            sub.restartPhase();
        sink += sub.renderSample();
    }
    sub.reset();
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sink));
}

// The sub keeps what its wave takes from the amount between samples: a change of wave or
// amount alone, and a change back, must each be heard from the very next sample on.
TEST (SubOscillator, WaveAndAmountChangesTakeEffectAtTheNextSample)
{
    struct Step
    {
        PdWave wave;
        float amount;
    };
    // Neighbouring steps change nothing, the amount alone, the wave alone, or both, so a kept
    // value that is refreshed for only one of the two shows up. The last step leads back to the
    // first with a change of amount alone.
    const Step steps[] = { { PdWave::saw, 0.0f },    { PdWave::saw, 0.0f },    { PdWave::saw, 0.7f },    { PdWave::square, 0.7f },
                           { PdWave::square, 0.2f }, { PdWave::pulse, 0.2f },  { PdWave::saw, 0.2f },    { PdWave::saw, 0.0f },
                           { PdWave::sinepulse, 0.9f }, { PdWave::halfsine, 0.9f }, { PdWave::ressaw, 0.9f }, { PdWave::ressaw, 0.3f },
                           { PdWave::respulse, 0.3f }, { PdWave::saw, 0.3f } };

    SubOscillator sub;
    sub.prepare (kRate);
    sub.setFrequency (97.0f);
    for (int repeat = 0; repeat < 40; ++repeat)
        for (const auto& s : steps)
        {
            setPdWave (sub, s.wave, s.amount);
            // Read before rendering, because renderSample moves the phase on.
            const float p = sub.phase;
            ASSERT_EQ (sub.renderSample(), evaluatePdWave (static_cast<int> (s.wave), p, s.amount, 16.0f) * sub.gain)
                << static_cast<int> (s.wave) << " " << s.amount << " at " << p;
        }
}

// The voice renders the sub two sub-samples per call: the pair forms must be two single samples
// to the bit, through a restart's crossfade and a change of mode.
TEST (SubOscillator, PairsAreTwoSingleSamplesToTheBit)
{
    struct Case
    {
        int mode;
        PdWave wave;
        float hz, amount;
    };
    // The negative frequency makes the pair form match single samples for a negative increment as
    // well.
    const Case cases[] = { { SubOscillator::sine, PdWave::saw, 55.0f, 0.0f },
                           { SubOscillator::pd, PdWave::ressaw, 110.0f, 0.6f },
                           { SubOscillator::pd, PdWave::square, -73.0f, 1.0f } };
    for (const auto& c : cases)
    {
        // Two oscillators render and two only skip, each once by single samples and once by pairs,
        // so all four must stay in step.
        SubOscillator singles, pairs, skippedSingles, skippedPairs;
        for (auto* sub : { &singles, &pairs, &skippedSingles, &skippedPairs })
        {
            sub->prepare (kRate);
            setPdWave (*sub, c.wave, c.amount);
            sub->mode = c.mode;
            sub->setFrequency (c.hz);
        }
        for (int i = 0; i < 2000; ++i)
        {
            // The restart comes after 600 samples, and its 480-sample crossfade spans the next 240
            // pairs, leaving plenty of pairs after it to check the return to plain playing.
            if (i == 300)
                for (auto* sub : { &singles, &pairs, &skippedSingles, &skippedPairs })
                {
                    sub->restartPhase();
                    // Turns mode 0 into 1 and 1 into 0, so the crossfade runs between the sine and
                    // a wave in either direction.
                    sub->mode = 1 - c.mode;
                }
            const float first = singles.renderSample();
            const float second = singles.renderSample();
            std::array<float, 2> pair {};
            pairs.renderPair (pair);
            ASSERT_TRUE (sameBits (first, pair[0]) && sameBits (second, pair[1])) << "mode " << c.mode << " at " << i;
            // Equal output alone could hide a phase or crossfade counter that has begun to differ,
            // so the state is compared after each pair.
            ASSERT_TRUE (singles.hasSameStateAs (pairs)) << "mode " << c.mode << " at " << i;

            skippedSingles.skipSample();
            skippedSingles.skipSample();
            skippedPairs.skipPair();
            ASSERT_TRUE (skippedSingles.hasSameStateAs (skippedPairs)) << "mode " << c.mode << " at " << i;
        }
        // Skipping must leave the oscillator exactly where rendering would have, crossfade
        // included.
        EXPECT_TRUE (skippedPairs.hasSameStateAs (pairs)) << "mode " << c.mode;
    }
}
} // namespace
