#include "dsp/maths/SameBits.h"
#include "dsp/oscillators/PdOscillator.h"
#include "dsp/oscillators/PhaseWrap.h"
#include "dsp/oscillators/PolyBlep.h"

#include "GeneratorMeasurements.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using quarlow::dsp::evaluatePdWave;
using quarlow::dsp::getPdWaveNormalisationGains;
using quarlow::dsp::PdOscillator;
using quarlow::dsp::PdWave;
using quarlow::dsp::sameBits;
using namespace quarlow::test;

constexpr double kRate = 96000.0; // twice a 48 kHz host

double noteHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

// An oscillator as the voice leaves it mid-note: prepared, wave and table gain set, DCW
// envelope triggered and run into its sustain.
void startNote (PdOscillator& osc, PdWave wave, double hz, float dcwDepth = 1.0f, double sampleRate = kRate)
{
    osc.setSampleRate (sampleRate);
    osc.wave = wave;
    osc.gain = getPdWaveNormalisationGains()[static_cast<int> (wave)];
    osc.frequency = static_cast<float> (hz);
    osc.dcwDepth = dcwDepth;
    osc.dcwEnvelope.noteOn();
}

std::vector<float> render (PdOscillator& osc, size_t count)
{
    return renderSamples (count, [&] { return osc.renderSample(); });
}

TEST (PdOscillator, EveryWavePlaysNote45At110Hz)
{
    for (int w = 0; w < 10; ++w)
    {
        PdOscillator osc;
        startNote (osc, static_cast<PdWave> (w), noteHz (45));
        render (osc, 30000); // through the DCW attack and decay
        EXPECT_NEAR (measureFundamentalHz (render (osc, size_t { 1 } << 17), kRate), 110.0, 0.5) << "wave " << w;
    }
}

TEST (PdOscillator, NegativeFrequencyRunsBackwardsAndStaysBounded)
{
    for (int w : { 5, 6, 7, 9, 0 })
    {
        PdOscillator osc;
        startNote (osc, static_cast<PdWave> (w), -150.0);
        float peak = 0.0f;
        for (int i = 0; i < 10 * 96000; ++i)
        {
            peak = std::max (peak, std::abs (osc.renderSample()));
            ASSERT_TRUE (osc.phase >= 0.0f && osc.phase < 1.0f) << "wave " << w << " sample " << i;
        }
        EXPECT_LE (peak, 1.01f * osc.gain) << "wave " << w;
        EXPECT_NEAR (measureFundamentalHz (render (osc, size_t { 1 } << 17), kRate), 150.0, 0.5) << "wave " << w;
    }
}

TEST (PdOscillator, DistortionFadesOutTowardASixtiethOfTheRate)
{
    struct Case { double rate, hz; float expectedAmount; };
    const Case cases[] = {
        { 88200.0, 1470.0, 0.0f },
        { 88200.0, 3000.0, 0.0f },
        { 88200.0, 735.0, 0.5f },
        { 88200.0, 0.0, 1.0f },
        { 88200.0, -735.0, 0.5f },  // a negative frequency is limited by its magnitude
        { 96000.0, -2000.0, 0.0f },
    };
    for (const auto& c : cases)
    {
        PdOscillator osc;
        startNote (osc, PdWave::saw, c.hz, 1.0f, c.rate);
        render (osc, 30000);
        EXPECT_NEAR (osc.lastDcwAmount, c.expectedAmount, 1.0e-3f) << c.hz << " Hz at " << c.rate;
    }
}

// The pwm square's two edges are PolyBLEP-smoothed; at note 96 at twice 48 kHz the alias
// energy that folds into the audible band must fall far below the naive square's.
TEST (PdOscillator, PwmPolyBlepRemovesAliasingAtNote96)
{
    const double f0 = noteHz (96);
    PdOscillator osc;
    startNote (osc, PdWave::pwm, f0);
    const auto smoothed = render (osc, size_t { 1 } << 16);

    const float gain = getPdWaveNormalisationGains()[static_cast<int> (PdWave::pwm)];
    const float increment = static_cast<float> (f0) * static_cast<float> (1.0 / kRate);
    float phase = 0.0f;
    const auto naive = renderSamples (size_t { 1 } << 16, [&]
    {
        const float v = (phase < 0.5f ? 1.0f : -1.0f) * gain;
        phase += increment;
        phase -= std::floor (phase);
        return v;
    });

    const double improvement = decibels (aliasEnergy (smoothed, f0, kRate, 20000.0) / aliasEnergy (naive, f0, kRate, 20000.0));
    EXPECT_LT (improvement, -20.0);
}

// Hard sync restarts the slave mid-cycle: the jump must be smoothed, not made worse. The voice
// ticks a slave after its master (it follows the wrap of the same sample) or before it (it
// follows the wrap of the sample before); both are compared with a naive sync of that order.
TEST (PdOscillator, SyncPolyBlepReducesAliasing)
{
    struct Case { int masterNote; double ratio; bool slaveFirst; };
    const Case cases[] = { { 84, 2.7, false }, { 72, 3.3, false }, { 60, 5.15, false },
                           { 84, 2.7, true }, { 72, 3.3, true }, { 60, 5.15, true } };
    for (const auto& c : cases)
    {
        const double fm = noteHz (c.masterNote), fs = fm * c.ratio;
        PdOscillator master, slave;
        startNote (master, PdWave::saw, fm);
        startNote (slave, PdWave::saw, fs, 0.0f); // plain cosine, so the naive model below is exact
        slave.syncMaster = &master;
        slave.syncEnabled = true;
        const auto smoothed = renderSamples (size_t { 1 } << 16, [&]
        {
            if (c.slaveFirst)
            {
                const float v = slave.renderSample();
                master.renderSample();
                return v;
            }
            master.renderSample();
            return slave.renderSample();
        });

        const float inverseRate = static_cast<float> (1.0 / kRate);
        const float mInc = static_cast<float> (fm) * inverseRate, sInc = static_cast<float> (fs) * inverseRate;
        float mPhase = 0.0f, sPhase = 0.0f, wrapFraction = 0.0f;
        bool wrapped = false;
        auto advanceMaster = [&]
        {
            mPhase += mInc;
            wrapped = mPhase >= 1.0f;
            if (wrapped)
            {
                wrapFraction = 1.0f - (mPhase - 1.0f) / mInc;
                mPhase -= 1.0f;
            }
        };
        const auto naive = renderSamples (size_t { 1 } << 16, [&]
        {
            if (! c.slaveFirst)
                advanceMaster();
            if (wrapped)
                sPhase = (1.0f - wrapFraction) * sInc;
            const float v = std::cos (6.2831855f * sPhase) * slave.gain;
            sPhase += sInc;
            sPhase -= std::floor (sPhase);
            if (c.slaveFirst)
                advanceMaster();
            return v;
        });

        const double improvement = decibels (aliasEnergy (smoothed, fm, kRate, 20000.0) / aliasEnergy (naive, fm, kRate, 20000.0));
        EXPECT_LT (improvement, -15.0) << "master note " << c.masterNote << " ratio " << c.ratio << " slave first " << c.slaveFirst;
    }
}

TEST (PdOscillator, SyncRestartsWhereTheMasterWrapped)
{
    PdOscillator master, slave;
    startNote (master, PdWave::saw, 960.0);  // increment 0.01
    startNote (slave, PdWave::saw, 1920.0);  // increment 0.02
    slave.syncMaster = &master;
    slave.syncEnabled = true;

    master.phase = 0.995f; // wraps halfway through this sample
    slave.phase = 0.4f;
    master.renderSample();
    ASSERT_TRUE (master.wrapped);
    EXPECT_NEAR (master.wrapFraction, 0.5f, 1.0e-3f);

    slave.renderSample();
    EXPECT_NEAR (slave.phase, 0.01f + 0.02f, 1.0e-5f) << "half an increment, then one advance";

    // Without sync the same wrap leaves the slave alone.
    PdOscillator freeSlave;
    startNote (freeSlave, PdWave::saw, 1920.0);
    freeSlave.syncMaster = &master;
    freeSlave.phase = 0.4f;
    master.phase = 0.995f;
    master.renderSample();
    freeSlave.renderSample();
    EXPECT_NEAR (freeSlave.phase, 0.42f, 1.0e-5f);
}

TEST (PdOscillator, PulseWidthWarpsThePhase)
{
    PdOscillator osc;
    for (int i = 0; i < 50; ++i)
    {
        const float p = static_cast<float> (i) / 50.0f;
        EXPECT_EQ (osc.evaluateShaped (0, p, 0.6f, 0.5f, 1.0f, false), evaluatePdWave (0, p, 0.6f, 16.0f)) << "0.5 leaves it unwarped";
    }
    EXPECT_NEAR (osc.evaluateShaped (0, 0.25f, 0.0f, 0.25f, 1.0f, false), -1.0f, 1.0e-6f) << "midpoint at a quarter period";
    EXPECT_NEAR (osc.evaluateShaped (0, 0.625f, 0.0f, 0.25f, 1.0f, false), std::cos (6.2831855f * 0.75f), 1.0e-5f);
    EXPECT_EQ (osc.evaluateShaped (8, 0.2f, 0.0f, 0.25f, 0.5f, false), 0.5f) << "pwm duty";
    EXPECT_EQ (osc.evaluateShaped (8, 0.3f, 0.0f, 0.25f, 0.5f, false), -0.5f);
}

TEST (PdOscillator, PwmWithPolyBlepHasNoMean)
{
    PdOscillator osc;
    startNote (osc, PdWave::pwm, 1000.0);
    osc.pulseWidth = 0.25f;
    const auto cycle = render (osc, 96000); // 1000 whole cycles
    double mean = 0.0;
    for (float v : cycle)
        mean += v;
    EXPECT_NEAR (mean / static_cast<double> (cycle.size()), 0.0, 2.0e-3);
}

TEST (PdOscillator, MorphBlendsTowardTheNextWaveWithItsTableGain)
{
    const float* gains = getPdWaveNormalisationGains();
    PdOscillator osc;
    for (int i = 0; i < 40; ++i)
    {
        const float p = static_cast<float> (i) / 40.0f;
        const float saw = osc.evaluateShaped (0, p, 0.7f, 0.5f, gains[0], false);
        const float square = osc.evaluateShaped (1, p, 0.7f, 0.5f, gains[1], false);
        EXPECT_NEAR (osc.evaluateMorphed (p, 0.7f, { PdWave::saw, gains[0], 0.5f, 1.0f }, false), square, 1.0e-6f);
        EXPECT_NEAR (osc.evaluateMorphed (p, 0.7f, { PdWave::saw, gains[0], 0.5f, 0.25f }, false), 0.75f * saw + 0.25f * square, 1.0e-6f);
        EXPECT_NEAR (osc.evaluateMorphed (p, 0.7f, { PdWave::respulse, gains[9], 0.5f, 1.0f }, false), saw, 1.0e-6f) << "respulse wraps to saw";
        EXPECT_EQ (osc.evaluateMorphed (p, 0.7f, { PdWave::pwm, gains[8], 0.5f, 1.0f }, false),
                   osc.evaluateShaped (8, p, 0.7f, 0.5f, gains[8], false)) << "pwm does not morph";
    }
}

// A restart fades the running waveform out along a smoothstep over 5 ms while the new one
// starts from the restart phase.
TEST (PdOscillator, RestartCrossfadesFromTheOldWaveform)
{
    PdOscillator running, fresh;
    startNote (running, PdWave::saw, 220.0, 0.0f);
    render (running, 1234);
    PdOscillator old = running; // carries on undisturbed

    startNote (fresh, PdWave::saw, 220.0, 0.0f);
    fresh.phase = 0.3f;

    running.restartPhase (1.3f);
    EXPECT_NEAR (running.phase, 0.3f, 1.0e-6f);
    ASSERT_EQ (running.crossfadeLength, 480);

    for (int i = 0; i < 600; ++i)
    {
        const float x = i < 480 ? static_cast<float> (i) / 480.0f : 1.0f;
        const float s = x * x * (3.0f - 2.0f * x);
        const float expected = (1.0f - s) * old.renderSample() + s * fresh.renderSample();
        ASSERT_NEAR (running.renderSample(), expected, 1.0e-5f) << "sample " << i;
    }
}

TEST (PdOscillator, SampleRateSetsCrossfadeAndKeepsEnvelopeTimes)
{
    struct Case { double rate; int crossfade; float inverse; };
    for (const auto& c : { Case { 96000.0, 480, 1.0f / 96000.0f }, Case { 88200.0, 441, 1.0f / 88200.0f },
                           Case { 0.0, 1, 0.0f }, Case { -48000.0, 1, 0.0f } })
    {
        PdOscillator osc;
        osc.phase = 0.7f;
        osc.crossfadeRemaining = 9;
        osc.setSampleRate (c.rate);
        EXPECT_EQ (osc.crossfadeLength, c.crossfade);
        EXPECT_FLOAT_EQ (osc.inverseSampleRate, c.inverse);
        EXPECT_EQ (osc.phase, 0.0f);
        EXPECT_EQ (osc.crossfadeRemaining, 0);
    }

    PdOscillator silent;
    silent.setSampleRate (0.0);
    silent.frequency = 440.0f;
    silent.renderSample();
    EXPECT_EQ (silent.increment, 0.0f);

    // A 10 ms attack set before the rate change still takes 10 ms at the new rate.
    PdOscillator osc;
    osc.dcwEnvelope.setParameters ({ 0.01f, 0.1f, 1.0f, 0.1f });
    osc.setSampleRate (96000.0);
    osc.dcwEnvelope.noteOn();
    int samplesToPeak = 0;
    while (osc.dcwEnvelope.getNextSample() < 1.0f && samplesToPeak < 10000)
        ++samplesToPeak;
    EXPECT_NEAR (samplesToPeak, 960, 2);
}

TEST (PdOscillator, ResetReturnsToARestingState)
{
    PdOscillator osc;
    startNote (osc, PdWave::ressaw, 300.0);
    render (osc, 777);
    osc.restartPhase (0.5f);
    osc.reset();
    EXPECT_EQ (osc.phase, 0.0f);
    EXPECT_EQ (osc.increment, 0.0f);
    EXPECT_EQ (osc.crossfadeRemaining, 0);
    EXPECT_FALSE (osc.wrapped);
    EXPECT_FALSE (osc.dcwEnvelope.isActive());

    // The next note, restarted as the voice restarts it, fades from what a new oscillator holds
    // rather than from the wave played before the reset: it sounds as a new oscillator's note.
    PdOscillator fresh;
    fresh.setSampleRate (kRate);
    for (auto* o : { &osc, &fresh })
    {
        o->restartPhase (0.0f);
        o->wave = PdWave::square;
        o->gain = getPdWaveNormalisationGains()[static_cast<int> (PdWave::square)];
        o->frequency = 110.0f;
        o->dcwEnvelope.noteOn();
    }
    const auto after = render (osc, 600), asNew = render (fresh, 600);
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_TRUE (sameBits (after[i], asNew[i])) << "sample " << i << ": " << after[i] << " instead of " << asNew[i];
}

// Thirty seconds idle (no note, no frequency) and thirty seconds of a synced, morphing,
// restarted note: every sample finite and normal, the phase always inside one period.
TEST (PdOscillator, ThirtySecondsIdleOrPlayingStayFiniteAndNormal)
{
    const int samples = 30 * 96000;

    PdOscillator idle;
    idle.setSampleRate (kRate);
    for (int i = 0; i < samples; ++i)
        ASSERT_TRUE (isCleanSample (idle.renderSample())) << i;

    PdOscillator master, slave;
    startNote (master, PdWave::respulse, 55.0);
    startNote (slave, PdWave::restrapezoid, 55.0 * 2.3);
    slave.syncMaster = &master;
    slave.syncEnabled = true;
    slave.morph = 0.4f;
    slave.pulseWidth = 0.2f;
    for (int i = 0; i < samples; ++i)
    {
        if (i % 48000 == 0)
            slave.restartPhase (0.25f);
        if (i == samples / 2)
            slave.dcwEnvelope.noteOff();
        const float m = master.renderSample();
        const float s = slave.renderSample();
        ASSERT_TRUE (isCleanSample (m) && isCleanSample (s)) << i;
        ASSERT_TRUE (slave.phase >= 0.0f && slave.phase < 1.0f) << i;
    }
}

TEST (PdOscillator, RenderingAllocatesNothing)
{
    PdOscillator master, slave;
    startNote (master, PdWave::saw, 110.0);
    startNote (slave, PdWave::pwm, 330.0);
    slave.syncMaster = &master;
    slave.syncEnabled = true;
    slave.morph = 0.5f;

    AllocationGuard guard;
    float sink = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        if (i == 5000)
            slave.restartPhase (0.1f);
        if (i == 8000)
            slave.wave = PdWave::ressaw;
        sink += master.renderSample() + slave.renderSample();
    }
    slave.dcwEnvelope.noteOff();
    sink += slave.renderSample();
    slave.reset();
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sink));
}
} // namespace

// The oscillator keeps what its wave (and the wave it morphs toward) takes from the amount
// between samples: each sample must still be the wave of that sample's own settings and DCW
// amount, when the wave, the morph or the amount (through the DCW depth) changes, or changes back.
TEST (PdOscillator, WaveMorphAndAmountChangesTakeEffectAtTheNextSample)
{
    struct Step
    {
        PdWave wave;
        float morph, dcwDepth;
    };
    const Step steps[] = { { PdWave::square, 0.5f, 0.0f }, { PdWave::square, 0.5f, 0.0f }, { PdWave::square, 0.5f, 0.6f },
                           { PdWave::saw, 0.5f, 0.6f },    { PdWave::saw, 0.0f, 0.6f },    { PdWave::saw, 0.0f, 0.3f },
                           { PdWave::pulse, 0.25f, 0.3f }, { PdWave::sinepulse, 1.0f, 0.9f }, { PdWave::halfsine, 0.5f, 0.9f },
                           { PdWave::ressaw, 0.5f, 0.9f }, { PdWave::restrapezoid, 0.5f, 0.4f }, { PdWave::respulse, 0.5f, 0.4f },
                           { PdWave::square, 0.5f, 0.4f } };

    PdOscillator osc;
    startNote (osc, PdWave::square, 97.0);
    osc.pulseWidth = 0.4f;
    render (osc, 30000); // into the DCW sustain, where the amount holds still
    for (int repeat = 0; repeat < 40; ++repeat)
        for (const auto& s : steps)
        {
            osc.wave = s.wave;
            osc.gain = getPdWaveNormalisationGains()[static_cast<int> (s.wave)];
            osc.morph = s.morph;
            osc.dcwDepth = s.dcwDepth;
            const float p = osc.phase;
            const float out = osc.renderSample();
            const float expected = osc.evaluateMorphed (p, osc.lastDcwAmount, { s.wave, osc.gain, osc.pulseWidth, s.morph }, true);
            ASSERT_EQ (out, expected) << static_cast<int> (s.wave) << " " << s.morph << " " << s.dcwDepth << " at " << p;
        }
}

// Every source steps its phase through wrapUnitPhase, or through its quick test of the bits
// first: a phase within [0, 1) comes back as it is, to the bit (-0 keeps its sign), and any
// other lands within it. The quick test must say yes for every phase that needs the wrap.
TEST (PhaseWrap, KeepsPhasesWithinOnePeriodAndMovesOnlyThoseOutside)
{
    using quarlow::dsp::mayLeaveUnitRange;
    using quarlow::dsp::wrapUnitPhase;
    const float below1 = std::nextafter (1.0f, 0.0f);
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float phase, wrapped;
    };
    const Case cases[] = {
        { 0.0f, 0.0f }, { -0.0f, -0.0f }, { tiny, tiny }, { 0.3f, 0.3f }, { below1, below1 }, // kept
        { 1.0f, 0.0f }, { 1.25f, 0.25f }, { 3.5f, 0.5f }, { -0.25f, 0.75f },                   // moved by whole cycles
        { -tiny, 0.0f },                                                                       // rounds up to 1: restarts
        { inf, 0.0f }, { -inf, 0.0f }, { nan, 0.0f }, { -nan, 0.0f },                          // non-finite: restarts
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (sameBits (wrapUnitPhase (c.phase), c.wrapped)) << c.phase;
        if (! (c.phase >= 0.0f && c.phase < 1.0f))
        {
            EXPECT_TRUE (mayLeaveUnitRange (c.phase)) << c.phase;
        }
    }
    EXPECT_FALSE (mayLeaveUnitRange (0.0f) || mayLeaveUnitRange (tiny) || mayLeaveUnitRange (below1));
}

// The voice renders an oscillator without sync two sub-samples per call: the pair forms must be
// two single samples to the bit, state included, whatever the wave, the envelope or a restart does.
TEST (PdOscillator, PairsAreTwoSingleSamplesToTheBit)
{
    struct Case
    {
        PdWave wave;
        double hz;
        float dcwDepth, morph, pulseWidth;
        bool restartMidway;
    };
    const Case cases[] = {
        { PdWave::saw, 110.0, 1.0f, 0.0f, 0.5f, false },       // the plain path, envelope through attack and decay
        { PdWave::ressaw, 55.0, 0.7f, 0.5f, 0.5f, true },      // the general path, morph with a restart crossfade
        { PdWave::pwm, 880.0, 1.0f, 0.0f, 0.3f, false },       // PolyBLEP edges
        { PdWave::square, -150.0, 0.8f, 0.0f, 0.7f, true },    // downward phase, warped
        { PdWave::halfsine, 2400.0, 1.0f, 0.25f, 0.5f, false }, // beyond the distortion limit
        { PdWave::respulse, 0.0, 0.5f, 0.0f, 0.5f, true },     // standing phase
        // The plain path's pairs in one vector: each wave's angles, the held shape through a
        // moving and a standing envelope, and a restart's crossfade leaving and rejoining it.
        { PdWave::pulse, 330.0, 0.9f, 0.0f, 0.5f, true },
        { PdWave::sinepulse, 73.0, 1.0f, 0.0f, 0.35f, false },
        // The distortion limit near the middle of the envelope's range: the amount stands at
        // the limit and starts to move again between the two samples of a pair.
        { PdWave::sinepulse, 880.0, 1.0f, 0.0f, 0.5f, false },
        { PdWave::saw, 871.0, 1.0f, 0.0f, 0.5f, false },
        { PdWave::halfsine, 200.0, 0.6f, 0.0f, 0.5f, true },
        { PdWave::ressaw, 41.0, 1.0f, 0.0f, 0.5f, false },
        { PdWave::restriangle, 97.0, 0.8f, 0.0f, 0.6f, true },
        { PdWave::restrapezoid, -61.0, 1.0f, 0.0f, 0.5f, false },
        // A morph in one vector per wave: every wave with the next one, held and moving shapes,
        // warped phases, and those that morph toward pwm's square on the general path.
        { PdWave::saw, 110.0, 1.0f, 0.6f, 0.5f, false },
        { PdWave::square, 87.0, 0.9f, 0.3f, 0.45f, true },
        { PdWave::pulse, -140.0, 1.0f, 1.0f, 0.5f, false },
        { PdWave::sinepulse, 73.0, 0.7f, 0.5f, 0.6f, true },
        { PdWave::halfsine, 260.0, 1.0f, 0.8f, 0.5f, false },
        { PdWave::ressaw, 41.0, 1.0f, 1.0f, 0.3f, false },
        { PdWave::restriangle, 97.0, 0.8f, 0.4f, 0.5f, true },
        { PdWave::restrapezoid, 150.0, 1.0f, 0.5f, 0.5f, false },
        { PdWave::pwm, 150.0, 1.0f, 0.5f, 0.4f, false },
        { PdWave::respulse, 61.0, 0.9f, 0.7f, 0.5f, true },
    };
    for (const auto& c : cases)
    {
        PdOscillator singles, pairs, skippedSingles, skippedPairs;
        for (auto* osc : { &singles, &pairs, &skippedSingles, &skippedPairs })
        {
            startNote (*osc, c.wave, c.hz, c.dcwDepth);
            osc->morph = c.morph;
            osc->pulseWidth = c.pulseWidth;
            osc->phase = 0.9f;
        }
        for (int i = 0; i < 4000; ++i)
        {
            if (c.restartMidway && i == 700)
                for (auto* osc : { &singles, &pairs, &skippedSingles, &skippedPairs })
                    osc->restartPhase (0.25f);
            if (i == 2500) // the note ends: the envelope releases
                for (auto* osc : { &singles, &pairs, &skippedSingles, &skippedPairs })
                    osc->dcwEnvelope.noteOff();

            const float first = singles.renderSample();
            const float second = singles.renderSample();
            std::array<float, 2> pair {};
            pairs.renderPair (pair);
            ASSERT_TRUE (sameBits (first, pair[0]) && sameBits (second, pair[1])) << "wave " << static_cast<int> (c.wave) << " at " << i;
            ASSERT_TRUE (singles.hasSameStateAs (pairs)) << "wave " << static_cast<int> (c.wave) << " at " << i;

            skippedSingles.skipSample();
            skippedSingles.skipSample();
            skippedPairs.skipPair();
            ASSERT_TRUE (skippedSingles.hasSameStateAs (skippedPairs)) << "wave " << static_cast<int> (c.wave) << " at " << i;
        }
        // What was skipped plays on exactly as what was heard.
        EXPECT_TRUE (skippedPairs.hasSameStateAs (pairs)) << "wave " << static_cast<int> (c.wave);
    }
}

// Two oscillators' pairs in one call: every output and state as each one's own pair, to the
// bit, whether both take the shared vector (any two of the plain waves of one cosine, at their
// own pitches, depths and widths, their envelopes moving or standing) or one of them leaves it
// (another wave, a morph, a restart's crossfade) and both go their own ways.
TEST (PdOscillator, TwoPairsInOneCallAreEachOnesPairToTheBit)
{
    struct Side
    {
        PdWave wave;
        double hz;
        float dcwDepth, morph, pulseWidth;
    };
    struct Case
    {
        Side a, b;
        bool restartMidway; // a restarts, b does not
    };
    const Case cases[] = {
        { { PdWave::saw, 110.0, 1.0f, 0.0f, 0.5f }, { PdWave::saw, 111.3, 1.0f, 0.0f, 0.5f }, false }, // a detuned pair
        { { PdWave::saw, 55.0, 0.8f, 0.0f, 0.5f }, { PdWave::saw, -54.0, 0.8f, 0.0f, 0.5f }, true },   // one runs downward
        { { PdWave::square, 87.0, 0.9f, 0.0f, 0.4f }, { PdWave::pulse, 330.0, 0.6f, 0.0f, 0.5f }, false },
        { { PdWave::sinepulse, 880.0, 1.0f, 0.0f, 0.5f }, { PdWave::halfsine, 2400.0, 1.0f, 0.0f, 0.7f }, true }, // distortion limits
        { { PdWave::halfsine, 0.0, 0.5f, 0.0f, 0.5f }, { PdWave::saw, 200.0, 1.0f, 0.0f, 0.5f }, false },     // a standing phase
        { { PdWave::saw, 110.0, 1.0f, 0.0f, 0.5f }, { PdWave::ressaw, 41.0, 1.0f, 0.0f, 0.5f }, false },      // b leaves the vector
        { { PdWave::saw, 110.0, 1.0f, 0.0f, 0.5f }, { PdWave::saw, 110.5, 1.0f, 0.4f, 0.5f }, true },         // b morphs
        { { PdWave::pwm, 150.0, 1.0f, 0.0f, 0.4f }, { PdWave::square, 150.0, 1.0f, 0.0f, 0.5f }, false },
        { { PdWave::saw, 110.0, 1.0f, 0.0f, 0.5f }, { PdWave::square, 55.0, 0.8f, 0.0f, 0.4f }, true }, // a square an octave down
    };
    for (const auto& c : cases)
    {
        PdOscillator ownA, ownB, jointA, jointB;
        const auto start = [] (PdOscillator& osc, const Side& side)
        {
            startNote (osc, side.wave, side.hz, side.dcwDepth);
            osc.morph = side.morph;
            osc.pulseWidth = side.pulseWidth;
            osc.dcwEnvelope.setParameters ({ 0.01f, 0.02f, 0.6f, 0.01f }); // moving, then standing, then releasing
            osc.dcwEnvelope.noteOn();
        };
        start (ownA, c.a);
        start (jointA, c.a);
        start (ownB, c.b);
        start (jointB, c.b);
        jointB.phase = ownB.phase = 0.37f;
        for (int i = 0; i < 4000; ++i)
        {
            if (c.restartMidway && i == 700)
                for (auto* osc : { &ownA, &jointA })
                    osc->restartPhase (0.25f);
            if (i == 2500)
                for (auto* osc : { &ownA, &ownB, &jointA, &jointB })
                    osc->dcwEnvelope.noteOff();
            // Each pair takes its own oscillator's envelope levels.
            const float levelsA[2] = { ownA.dcwEnvelope.getNextSample(), ownA.dcwEnvelope.getNextSample() };
            const float levelsB[2] = { ownB.dcwEnvelope.getNextSample(), ownB.dcwEnvelope.getNextSample() };
            jointA.dcwEnvelope.getNextSample(), jointA.dcwEnvelope.getNextSample();
            jointB.dcwEnvelope.getNextSample(), jointB.dcwEnvelope.getNextSample();

            std::array<float, 2> pairA {}, pairB {}, jointPairA {}, jointPairB {};
            ownA.renderPair (pairA, levelsA);
            ownB.renderPair (pairB, levelsB);
            PdOscillator::renderTwoPairs (jointA, jointPairA, levelsA, jointB, jointPairB, levelsB);
            ASSERT_TRUE (sameBits (pairA[0], jointPairA[0]) && sameBits (pairA[1], jointPairA[1])) << "case " << (&c - cases) << " at " << i;
            ASSERT_TRUE (sameBits (pairB[0], jointPairB[0]) && sameBits (pairB[1], jointPairB[1])) << "case " << (&c - cases) << " at " << i;
            ASSERT_TRUE (ownA.hasSameStateAs (jointA) && ownB.hasSameStateAs (jointB)) << "case " << (&c - cases) << " at " << i;
        }
    }
}

// A silent oscillator out of sync steps on in runs of pairs: a run must leave exactly the state
// its pairs skipped one by one would, whatever the frequencies do within it (glide, a downward
// phase, a standing one), the envelope's stage, a restart crossfade, or the run's length.
TEST (PdOscillator, SkippedRunsAreSkippedPairsToTheBit)
{
    struct Case
    {
        double startHz, endHz; // each run's pairs move from one to the other
        float depth;
        int runLength;
        bool restartMidway;
    };
    const Case cases[] = {
        { 110.0, 110.0, 1.0f, 32, false },     // steady, envelope through attack and decay
        { 55.0, 440.0, 0.6f, 17, true },       // gliding up, with a restart crossfade
        { 300.0, -300.0, 0.8f, 5, false },     // through zero into a downward phase
        { 0.0, 0.0, 0.3f, 1, true },           // standing phase, runs of one pair
        { 9000.0, 12000.0, 1.0f, 64, false },  // beyond the distortion limit, wrapping on every sample
    };
    for (const auto& c : cases)
    {
        PdOscillator pairs, runs;
        for (auto* osc : { &pairs, &runs })
        {
            startNote (*osc, PdWave::saw, c.startHz, c.depth);
            osc->phase = 0.9f;
        }
        std::vector<float> frequencies ((std::size_t) c.runLength);
        int pair = 0;
        for (int run = 0; run < 200; ++run)
        {
            if (c.restartMidway && run == 20)
                for (auto* osc : { &pairs, &runs })
                    osc->restartPhase (0.25f);
            if (run == 120) // the note ends: the envelope releases
                for (auto* osc : { &pairs, &runs })
                    osc->dcwEnvelope.noteOff();

            float depth = c.depth;
            for (int k = 0; k < c.runLength; ++k, ++pair)
            {
                const double t = (pair % 997) / 996.0;
                frequencies[(std::size_t) k] = static_cast<float> (c.startHz + (c.endHz - c.startHz) * t);
                depth = c.depth * static_cast<float> (1.0 - 0.5 * t);
                pairs.frequency = frequencies[(std::size_t) k];
                pairs.dcwDepth = depth;
                pairs.skipPair();
            }
            runs.skipPairs (frequencies.data(), c.runLength, depth);
            // The run leaves the frequency and depth fields alone: the voice writes them.
            runs.frequency = pairs.frequency;
            runs.dcwDepth = pairs.dcwDepth;
            ASSERT_TRUE (runs.hasSameStateAs (pairs)) << c.startHz << " Hz, run " << run;
        }
    }
}

// A heard oscillator out of sync renders a run of pairs ahead, its waves in vector lanes across
// time: every sample and the state it leaves must be its pairs' one by one, to the bit, for each
// wave it takes, whether the frequencies stand or move (glide, downward, standing phase, beyond
// the distortion limit), with the envelope moving, standing or releasing, a warped phase, and
// runs that end inside a vector or span several blocks.
TEST (PdOscillator, PlainRunsArePairsToTheBit)
{
    struct Case
    {
        PdWave wave;
        double startHz, endHz; // each run's pairs move from one to the other
        bool stand;            // all pairs at the oscillator's own frequency
        float depth, pulseWidth;
        int runLength;
    };
    const Case cases[] = {
        { PdWave::saw, 55.0, 55.0, true, 1.0f, 0.5f, 255 },       // the init sound's bass
        { PdWave::saw, 55.0, 440.0, false, 0.7f, 0.5f, 33 },      // gliding, a block and a bit
        { PdWave::saw, 300.0, -300.0, false, 0.8f, 0.3f, 7 },     // through zero, warped
        { PdWave::square, 87.0, 87.0, true, 0.9f, 0.4f, 70 },
        { PdWave::square, 20.0, 2000.0, false, 1.0f, 0.5f, 5 },
        { PdWave::pulse, 330.0, 330.0, true, 0.6f, 0.5f, 64 },
        { PdWave::pulse, 40.0, -80.0, false, 1.0f, 0.65f, 1 },
        { PdWave::sinepulse, 880.0, 1200.0, false, 1.0f, 0.5f, 31 },
        { PdWave::sinepulse, 0.0, 0.0, true, 0.5f, 0.5f, 3 },       // a standing phase
        { PdWave::saw, 9000.0, 12000.0, false, 1.0f, 0.5f, 40 },    // beyond the distortion limit
        { PdWave::halfsine, 110.0, 110.0, true, 1.0f, 0.5f, 100 },
        { PdWave::halfsine, 2400.0, 30.0, false, 0.8f, 0.7f, 9 },
    };
    for (const auto& c : cases)
    {
        PdOscillator pairs, runs;
        for (auto* osc : { &pairs, &runs })
        {
            startNote (*osc, c.wave, c.startHz, c.depth);
            osc->pulseWidth = c.pulseWidth;
            osc->phase = 0.9f;
        }
        const auto length = (std::size_t) c.runLength;
        std::vector<float> frequencies (length), levels (2 * length), ownValues (2 * length), runValues (2 * length);
        pairs.dcwEnvelope.setParameters ({ 0.01f, 0.02f, 0.6f, 0.01f }); // moving, then standing, then releasing
        pairs.dcwEnvelope.noteOn();
        int pair = 0;
        for (int run = 0; run < 60; ++run)
        {
            if (run == 40)
                pairs.dcwEnvelope.noteOff();
            for (std::size_t k = 0; k < length; ++k, ++pair)
            {
                const double t = (pair % 997) / 996.0;
                frequencies[k] = c.stand ? runs.frequency : static_cast<float> (c.startHz + (c.endHz - c.startHz) * t);
                levels[2 * k] = pairs.dcwEnvelope.getNextSample();
                levels[2 * k + 1] = pairs.dcwEnvelope.getNextSample();
                pairs.frequency = frequencies[k];
                std::array<float, 2> out {};
                pairs.renderPair (out, levels.data() + 2 * k);
                ownValues[2 * k] = out[0];
                ownValues[2 * k + 1] = out[1];
            }
            ASSERT_TRUE (runs.renderPlainPairs (c.stand ? nullptr : frequencies.data(), levels.data(), c.runLength, runValues.data()));
            for (std::size_t i = 0; i < 2 * length; ++i)
                ASSERT_TRUE (sameBits (ownValues[i], runValues[i])) << "case " << (&c - cases) << ", run " << run << ", sample " << i;
            // The run leaves the frequency field alone: the voice writes it.
            runs.frequency = pairs.frequency;
            ASSERT_TRUE (runs.hasSameStateAs (pairs)) << "case " << (&c - cases) << ", run " << run;
        }
    }

    // What it does not take it leaves untouched: a morph, a running crossfade, another wave, a
    // sync correction still due.
    const auto untouched = [] (auto setUp)
    {
        PdOscillator osc;
        startNote (osc, PdWave::saw, 110.0);
        setUp (osc);
        const PdOscillator before = osc;
        const float levels[2] = { 0.5f, 0.5f };
        float out[2] = { 7.0f, 7.0f };
        EXPECT_FALSE (osc.renderPlainPairs (nullptr, levels, 1, out));
        EXPECT_TRUE (osc.hasSameStateAs (before) && out[0] == 7.0f && out[1] == 7.0f);
    };
    untouched ([] (PdOscillator& osc) { osc.morph = 0.3f; });
    untouched ([] (PdOscillator& osc) { osc.restartPhase (0.5f); });
    untouched ([] (PdOscillator& osc) { osc.wave = PdWave::ressaw; });
    untouched ([] (PdOscillator& osc) { osc.pendingSyncCorrection = 0.25f; });
}

// With sync on one side only, the voice renders the leader's pair first and hands the listener
// the leader's wraps: that must equal the two oscillators stepping in turn, sub-sample by
// sub-sample, to the bit, state included, whichever of them steps first and whether or not
// each is heard.
TEST (PdOscillator, SyncedPairsAreTwoInterleavedSamplesToTheBit)
{
    struct Case
    {
        double leaderHz, listenerHz;
        bool listenerStepsFirst, leaderHeard, listenerHeard;
        PdWave listenerWave;
        float morph = 0.0f;
    };
    const Case cases[] = {
        { 110.0, 287.0, true, true, true, PdWave::saw },             // the listener hears the wrap of the sub-sample before
        { 110.0, 287.0, false, true, true, PdWave::ressaw, 0.4f },   // ... or of the same sub-sample
        { 2300.0, 900.0, true, false, true, PdWave::pwm },           // a silent leader still wraps
        { 55.0, 431.0, false, true, false, PdWave::square },         // a silent listener still syncs
        { -170.0, 613.0, true, true, true, PdWave::respulse },       // a leader running downward
        { 4800.0, 9100.0, false, true, true, PdWave::halfsine },     // a wrap in almost every sub-sample
        { 73.0, 190.0, true, true, true, PdWave::sinepulse, 0.6f },  // a morph between the wraps
    };
    for (const auto& c : cases)
    {
        PdOscillator leaders[2], listeners[2]; // [0] in turn, [1] in pairs
        for (int i = 0; i < 2; ++i)
        {
            startNote (leaders[i], PdWave::saw, c.leaderHz);
            startNote (listeners[i], c.listenerWave, c.listenerHz, 0.8f);
            listeners[i].morph = c.morph;
            listeners[i].syncMaster = &leaders[i];
            listeners[i].syncEnabled = true;
            leaders[i].phase = 0.97f;
        }
        const auto single = [] (PdOscillator& osc, bool heard) noexcept { return heard ? osc.renderSample() : (osc.skipSample(), 0.0f); };

        for (int i = 0; i < 3000; ++i)
        {
            if (i == 800)
                for (auto* osc : { &listeners[0], &listeners[1] })
                    osc->restartPhase (0.6f);

            std::array<float, 2> leaderInTurn {}, listenerInTurn {};
            for (std::size_t k = 0; k < 2; ++k)
            {
                if (c.listenerStepsFirst)
                    listenerInTurn[k] = single (listeners[0], c.listenerHeard);
                leaderInTurn[k] = single (leaders[0], c.leaderHeard);
                if (! c.listenerStepsFirst)
                    listenerInTurn[k] = single (listeners[0], c.listenerHeard);
            }

            std::array<float, 2> leaderPair {}, listenerPair {};
            PdOscillator::Wrap first;
            const auto before = leaders[1].lastWrap();
            if (c.leaderHeard)
                leaders[1].renderPair (leaderPair, first);
            else
                leaders[1].skipPair (first);
            const std::array<PdOscillator::Wrap, 2> heard = c.listenerStepsFirst ? std::array<PdOscillator::Wrap, 2> { before, first }
                                                                                  : std::array<PdOscillator::Wrap, 2> { first, leaders[1].lastWrap() };
            if (c.listenerHeard)
                listeners[1].renderSyncedPair (listenerPair, heard);
            else
                listeners[1].skipSyncedPair (heard);

            for (std::size_t k = 0; k < 2; ++k)
                ASSERT_TRUE (sameBits (leaderInTurn[k], leaderPair[k]) && sameBits (listenerInTurn[k], listenerPair[k]))
                    << "leader " << c.leaderHz << " listener " << c.listenerHz << " at " << i << "/" << k;
            ASSERT_TRUE (leaders[0].hasSameStateAs (leaders[1]) && listeners[0].hasSameStateAs (listeners[1]))
                << "leader " << c.leaderHz << " listener " << c.listenerHz << " at " << i;
        }
    }
}
