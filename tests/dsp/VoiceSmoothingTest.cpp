// Parameter changes reach the voice through 5 ms ramps; a note after silence starts on the
// current settings; values that are missing or not numbers read as safe defaults.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

using namespace quarlow::test;
using S = quarlow::dsp::VoiceSmoothers;

TEST (VoiceSmoothing, CutoffRampsInEqualRatiosOverFiveMilliseconds)
{
    VoiceRig rig; // 48 kHz: 240-step ramps
    rig.set ("filterCutoff", 100.0f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoiceSamples (256);
    EXPECT_NEAR (rig.voice().getFilter (0, 0).getCutoff(), 100.0f, 0.01f);

    rig.set ("filterCutoff", 1600.0f);
    struct Row
    {
        int samples;
        float expectedHz;
    };
    const Row rows[] = { { 60, 200.0f }, { 60, 400.0f }, { 60, 800.0f }, { 60, 1600.0f }, { 100, 1600.0f } };
    for (const auto& row : rows)
    {
        rig.renderVoiceSamples (row.samples);
        EXPECT_NEAR (rig.voice().getFilter (0, 0).getCutoff(), row.expectedHz, row.expectedHz * 0.01f);
    }
}

TEST (VoiceSmoothing, NoteAfterSilenceStartsOnCurrentSettings)
{
    VoiceRig rig;
    rig.set ("filterCutoff", 100.0f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.05);
    rig.engine().noteOff();
    rig.renderVoice (0.5);
    ASSERT_FALSE (rig.voice().isActive());

    rig.set ("filterCutoff", 1600.0f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoiceSamples (1);
    EXPECT_NEAR (rig.voice().getFilter (0, 0).getCutoff(), 1600.0f, 0.01f) << "no glide from a stale value";
}

// A level step of 24 dB during a note must not jump: no sample-to-sample step larger than
// the steepest slope of the louder tone itself.
TEST (VoiceSmoothing, LevelStepHasNoJump)
{
    VoiceRig rig;
    rig.set ("character", 0.0f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.1);
    rig.set ("osc1Level", -24.0f);
    const auto out = rig.renderVoice (0.1).mono();
    const double maxSlope = 2.0 * M_PI * 110.0 / rig.sampleRate;
    for (size_t i = 1; i < out.size(); ++i)
        ASSERT_LT (std::abs (out[i] - out[i - 1]), maxSlope * 1.05) << i;
    // Once the DC blockers have settled: five whole periods at the new level.
    EXPECT_NEAR (rmsDb (slice (out, 0.05, 0.05 + 5.0 / 110.0, rig.sampleRate)), -3.13 - 24.0, 0.15);
}

TEST (VoiceSmoothing, ConversionsAndCloneTable)
{
    struct Row
    {
        const char* id;
        float value;
        S::Linear smoother;
        float expectedTarget;
    };
    const Row rows[] = {
        { "subLevel", -100.0f, S::subLevel, 1.0e-5f },
        { "osc1Level", -95.0f, S::osc1Level, 0.0f },
        { "osc1Level", -6.0f, S::osc1Level, 0.50118723f },
        { "noiseLevel", -90.0f, S::noiseLevel, 0.0f },
        { "driveGain", 6.0f, S::driveGain, 1.9952623f },
        { "filterEnabled", 1.0f, S::filterEnabled, 1.0f },
        { "monoLowEnabled", 0.0f, S::monoLowEnabled, 0.0f },
        { "osc1Fine", 50.0f, S::osc1Semitones, 0.5f },
    };
    for (const auto& row : rows)
    {
        VoiceRig rig;
        rig.set (row.id, row.value);
        rig.engine().noteOn (45, 1.0f, false);
        EXPECT_NEAR (rig.voice().getSmoothers()[row.smoother].getTargetValue(), row.expectedTarget, row.expectedTarget * 1.0e-4f + 1.0e-9f) << row.id;
    }

    // Clone: osc 2 follows osc 1's level, whatever its own knob says.
    VoiceRig rig;
    rig.set ("oscRelation", 2.0f);
    rig.set ("osc1Level", -6.0f);
    rig.set ("osc2Level", 6.0f);
    rig.engine().noteOn (45, 1.0f, false);
    EXPECT_EQ (rig.voice().getSmoothers()[S::osc2Level].getTargetValue(), rig.voice().getSmoothers()[S::osc1Level].getTargetValue());
}

// A host or a state that writes a value that is not a number must not reach the voice.
TEST (VoiceSmoothing, NonFiniteParameterValuesReadAsDefaults)
{
    VoiceRig rig;
    for (const char* id : { "filterCutoff", "osc1Level", "drive", "lfo1Rate", "ampAttack", "mod1Target1Depth", "glideTime", "feedbackAmount" })
        rig.processor.apvts.getRawParameterValue (id)->store (std::numeric_limits<float>::quiet_NaN());
    rig.engine().setModWheel (std::numeric_limits<float>::quiet_NaN());
    rig.engine().setChannelPressure (std::numeric_limits<float>::infinity());
    EXPECT_EQ (rig.engine().getModWheel(), 0.0f);
    EXPECT_EQ (rig.engine().getChannelPressure(), 0.0f);

    rig.engine().noteOn (45, 1.0f, false);
    const auto out = rig.renderVoice (0.3).mono();
    EXPECT_TRUE (allFiniteAndNormal (out));
    EXPECT_GT (peak (out), 1.0e-3f) << "still playing";
    EXPECT_EQ (rig.voice().getFilter (0, 0).getCutoff(), 20.0f) << "the cutoff reads as a missing parameter";
    EXPECT_EQ (rig.engine().getVoiceRecoveryCount(), 0u) << "nothing non-finite got in";
}
