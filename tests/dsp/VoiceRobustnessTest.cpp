// The voice never produces a non-finite sample, never keeps one in its state, and stays
// bounded under any combination of parameters.
#include "dsp/voice/FeedbackLimit.h"
#include "VoiceTestRig.h"

#include <gtest/gtest.h>
#include <random>

using namespace quarlow::test;
using namespace quarlow::dsp;

namespace
{
// The feedback settings below: an input of at most 2 (osc 1 at +6 dB) plus the limited
// feedback (0.35 x 6), times +24 dB of drive gain, is below 70.
constexpr float feedbackBound = 70.0f;

// What the most extreme patch could reach if every gain the layout allows stood at its top at
// once: oscillator levels and the output destination capped at +24 dB, ring mode multiplying
// two levels, +24 dB drive gain, the resonant phaser and +12 dB tilt: about +140 dB. A loop
// that runs away crosses it within milliseconds; random patches stay near +30 dB.
constexpr float voiceBound = 1.0e7f;
} // namespace

// Settings at which a linear feedback loop has a gain above one: before the fix the loop ran
// to infinity within milliseconds.
TEST (VoiceFeedback, LoopGainAboveOneSaturatesInsteadOfRunningAway)
{
    struct Row
    {
        const char* name;
        float drive, driveGain, position, driveMode, autoMakeup, resonance, filterModel;
    };
    const Row rows[] = {
        { "0 dB drive, +12 dB gain, pre drive", 0.0f, 12.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { "0 dB drive, +24 dB gain, post filter", 0.0f, 24.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { "diode at 24 dB with make-up", 24.0f, 24.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f },
        { "diode, make-up, resonant diode filter", 24.0f, 12.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { "fold with make-up, phaser at full resonance", 24.0f, 24.0f, 0.0f, 2.0f, 1.0f, 1.0f, 3.0f },
    };
    for (const auto& row : rows)
    {
        for (float drivePosition : { 0.0f, 1.0f })
        {
            VoiceRig rig;
            rig.set ("feedbackAmount", 1.0f);
            rig.set ("feedbackPosition", row.position);
            rig.set ("drivePosition", drivePosition);
            rig.set ("drive", row.drive);
            rig.set ("driveGain", row.driveGain);
            rig.set ("driveMode", row.driveMode);
            rig.set ("driveAutoMakeup", row.autoMakeup);
            rig.set ("filterReso", row.resonance);
            rig.set ("filterModel", row.filterModel);
            rig.set ("osc1Level", 6.0f);
            rig.engine().noteOn (45, 1.0f, false);
            const auto out = rig.renderVoice (2.0);
            EXPECT_TRUE (allFiniteAndNormal (out.left)) << row.name;
            EXPECT_LT (peak (out.left), feedbackBound) << row.name;
            EXPECT_GT (peak (out.left), 0.1f) << row.name << ": still sounding";
            EXPECT_EQ (rig.engine().getVoiceRecoveryCount(), 0u) << row.name;
        }
    }
}

// At ordinary levels the limit is transparent, so feedback sounds as the loop says: with the
// filter open, no drive and a bright tone filter, a low tone comes out 1 / (1 - 0.35) louder.
TEST (VoiceFeedback, ModerateFeedbackSoundsAsTheLoopSays)
{
    struct Row
    {
        float x, maxDeviation;
    };
    for (const auto& row : { Row { 0.1f, 1.0e-3f }, Row { 0.5f, 4.0e-3f }, Row { 1.0f, 0.015f }, Row { 2.0f, 0.06f } })
        EXPECT_LT (std::abs (limitFeedback (row.x) / row.x - 1.0f), row.maxDeviation) << row.x;
    EXPECT_LE (limitFeedback (1.0e30f), feedbackLimitLevel);
    EXPECT_GE (limitFeedback (-1.0e30f), -feedbackLimitLevel);

    double levels[2] {};
    for (int on = 0; on < 2; ++on)
    {
        VoiceRig rig;
        rig.set ("character", 0.0f);
        rig.set ("osc1Level", -12.0f);
        rig.set ("feedbackTone", 12000.0f);
        rig.set ("feedbackAmount", static_cast<float> (on));
        rig.engine().noteOn (45, 1.0f, false);
        levels[on] = rmsDb (slice (rig.renderVoice (0.5).mono(), 0.2, 0.5, rig.sampleRate));
    }
    EXPECT_NEAR (levels[1] - levels[0], -20.0 * std::log10 (1.0 - 0.35), 0.15);
}

// Feedback switched off rests at zero; switched on again during a note it comes in without a
// step, through its own low-pass, and settles on the sound of feedback that was on all along.
TEST (VoiceFeedback, SwitchedOnFeedbackComesInWithoutAStepAndSettles)
{
    const auto largestStep = [] (const std::vector<float>& x)
    {
        float largest = 0.0f;
        for (size_t n = 1; n < x.size(); ++n)
            largest = std::max (largest, std::abs (x[n] - x[n - 1]));
        return largest;
    };
    for (float tone : { 200.0f, 12000.0f })
    {
        std::vector<float> outputs[2];
        for (int alwaysOn = 0; alwaysOn < 2; ++alwaysOn)
        {
            VoiceRig rig;
            rig.set ("character", 0.0f);
            rig.set ("osc1Level", -12.0f);
            rig.set ("feedbackTone", tone);
            rig.set ("feedbackAmount", static_cast<float> (alwaysOn));
            rig.engine().noteOn (45, 1.0f, false);
            auto before = rig.renderVoice (0.3).mono();
            rig.set ("feedbackAmount", 1.0f);
            const auto after = rig.renderVoice (0.3).mono();
            before.insert (before.end(), after.begin(), after.end());
            outputs[alwaysOn] = std::move (before);
        }
        const auto& switched = outputs[0];
        const auto& reference = outputs[1];
        const double rate = 48000.0;
        EXPECT_LE (largestStep (slice (switched, 0.3, 0.35, rate)), 1.02f * largestStep (slice (reference, 0.3, 0.35, rate)))
            << tone << " Hz tone";
        float settled = 0.0f;
        for (const auto& n : { slice (switched, 0.55, 0.6, rate), slice (reference, 0.55, 0.6, rate) })
            settled = std::max (settled, peak (n));
        float difference = 0.0f;
        for (auto n = static_cast<size_t> (0.55 * rate); n < switched.size(); ++n)
            difference = std::max (difference, std::abs (switched[n] - reference[n]));
        EXPECT_LT (difference, 1.0e-3f * settled) << tone << " Hz tone";
    }
}

// A non-finite value in any state is caught at the end of its chunk: that chunk is dropped,
// the voice starts clean, and the next note plays normally.
TEST (VoiceRecovery, NonFiniteStateIsCaughtAndCleared)
{
    for (float poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        VoiceRig rig;
        rig.set ("feedbackAmount", 0.5f);
        rig.engine().noteOn (45, 1.0f, false);
        rig.renderVoice (0.1);

        const_cast<Voice&> (rig.voice()).plantFeedbackStateForTesting (poison);
        const auto after = rig.renderVoice (0.1);
        EXPECT_TRUE (allFiniteAndNormal (after.left));
        EXPECT_TRUE (allFiniteAndNormal (after.right));
        EXPECT_EQ (rig.engine().getVoiceRecoveryCount(), 1u);
        EXPECT_FALSE (rig.voice().isActive()) << "the voice was reset";
        EXPECT_EQ (rig.engine().getCurrentNote(), -1);

        rig.engine().noteOn (45, 1.0f, false);
        const auto again = rig.renderVoice (0.5).mono();
        EXPECT_NEAR (zeroCrossingHz (slice (again, 0.1, 0.5, rig.sampleRate), rig.sampleRate), 110.0, 0.05);
        EXPECT_EQ (rig.engine().getVoiceRecoveryCount(), 1u);
    }
}

// Random patches: 2000 parameter sets of one second each, every parameter drawn anew per set,
// then automated while notes, legato glides, bends, wheel, pressure and tempo changes arrive.
// Every sample finite and normal, the voice bounded, no recovery reset. The sets are split into
// shards, each its own test, so that CTest runs them side by side; a set is reproducible alone
// from its number (its seed).
namespace
{
constexpr int fuzzParameterSets = 2000;
constexpr int fuzzShards = 16;
constexpr int fuzzBlocksPerSet = 188; // one second at 48 kHz in blocks of 256

} // namespace

// Outside the anonymous namespace: the test's own class derives from it.
class VoiceRandomPatchFuzz : public ::testing::TestWithParam<int>
{
};

TEST_P (VoiceRandomPatchFuzz, EverySampleFiniteAndBounded)
{
    const int shard = GetParam();
    const int first = shard * fuzzParameterSets / fuzzShards;
    const int last = (shard + 1) * fuzzParameterSets / fuzzShards;

    VoiceRig rig (48000.0, 256);
    auto& processor = rig.processor;
    auto& engine = rig.engine();
    const auto& parameters = processor.getRangedParameters();
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    float largest = 0.0f;
    int largestSet = -1;
    for (int set = first; set < last; ++set)
    {
        std::mt19937 random (20240611u + static_cast<unsigned> (set));
        for (auto* p : parameters)
            if (p != nullptr)
                p->setValueNotifyingHost (unit (random));
        for (int m = 0; m < 4; ++m)
            processor.setMacroValue (m, unit (random), 1);
        engine.noteOn (24 + static_cast<int> (random() % 72), 0.2f + 0.8f * unit (random), false);

        long nonFinite = 0, subnormal = 0;
        float setPeak = 0.0f;
        for (int block = 0; block < fuzzBlocksPerSet; ++block)
        {
            for (int i = 0; i < 8; ++i)
                if (auto* p = parameters[(size_t) (random() % parameters.size())])
                    p->setValueNotifyingHost (unit (random));

            const float r = unit (random);
            if (r < 0.08f)
                engine.noteOn (static_cast<int> (random() % 128), unit (random), unit (random) < 0.5f); // legato notes glide
            else if (r < 0.12f)
                engine.noteOff();
            else if (r < 0.2f)
                engine.setPitchWheel (static_cast<int> (random() % 16384));
            else if (r < 0.25f)
                engine.setModWheel (unit (random));
            else if (r < 0.3f)
                engine.setChannelPressure (unit (random));
            else if (r < 0.31f)
                engine.setHostBpm (40.0f + 200.0f * unit (random));

            const auto out = rig.renderVoiceSamples (rig.blockSize);
            for (const auto* channel : { &out.left, &out.right })
                for (float v : *channel)
                {
                    nonFinite += ! std::isfinite (v);
                    subnormal += std::fpclassify (v) == FP_SUBNORMAL;
                    setPeak = std::max (setPeak, std::abs (v));
                }
        }

        ASSERT_EQ (nonFinite, 0) << "parameter set " << set;
        ASSERT_EQ (subnormal, 0) << "parameter set " << set;
        ASSERT_LT (setPeak, voiceBound) << "parameter set " << set;
        ASSERT_EQ (engine.getVoiceRecoveryCount(), 0u) << "parameter set " << set;
        if (setPeak > largest)
        {
            largest = setPeak;
            largestSet = set;
        }
    }
    std::cout << "largest voice sample in sets " << first << ".." << last - 1 << ": " << largest << " (set " << largestSet << ")\n";
}

INSTANTIATE_TEST_SUITE_P (Shards, VoiceRandomPatchFuzz, ::testing::Range (0, fuzzShards));

// The same through the processor's audio callback with the master effects, host-style.
TEST (VoiceFuzz, ProcessorOutputStaysFinite)
{
    std::mt19937 random (777);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    const auto& parameters = processor.getRangedParameters();

    juce::AudioBuffer<float> buffer (2, 512);
    long bad = 0;
    for (int block = 0; block < 1500; ++block)
    {
        for (int i = 0; i < 6; ++i)
            if (auto* p = parameters[(size_t) (random() % parameters.size())])
                p->setValueNotifyingHost (unit (random));

        juce::MidiBuffer midi;
        if (block % 7 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 24 + static_cast<int> (random() % 72), unit (random)), static_cast<int> (random() % 512));
        if (block % 11 == 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, 24 + static_cast<int> (random() % 72)), static_cast<int> (random() % 512));
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, static_cast<int> (random() % 16384)), static_cast<int> (random() % 512));

        buffer.clear();
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
            {
                const float v = buffer.getSample (c, i);
                bad += ! std::isfinite (v) || std::fpclassify (v) == FP_SUBNORMAL;
            }
    }
    EXPECT_EQ (bad, 0);
}
