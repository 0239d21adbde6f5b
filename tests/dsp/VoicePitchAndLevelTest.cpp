// The sound the processor starts with, through its audio callback: pitch at every common
// rate. Then, from the layout's defaults: the level they imply, the default velocity-to-amp
// route, transposition and the mono fold.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

using namespace quarlow::test;

namespace
{
// Note on at sample 0 of the first block, then `seconds` of audio through processBlock.
std::vector<float> playThroughProcessor (QuarlowAudioProcessor& processor, double rate, int note, float velocity, double seconds)
{
    const int block = 512;
    juce::AudioBuffer<float> buffer (2, block);
    std::vector<float> left;
    const int total = static_cast<int> (seconds * rate);
    for (int done = 0; done < total; done += block)
    {
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
        buffer.clear();
        processor.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return left;
}
} // namespace

TEST (VoicePitch, Note45SoundsAt110HzAtEveryRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        QuarlowAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        const auto out = playThroughProcessor (processor, rate, 45, 1.0f, 3.0);
        EXPECT_NEAR (lowestPartialHz (slice (out, 0.2, 3.0, rate), rate), 110.0, 0.02) << rate;
        EXPECT_TRUE (allFiniteAndNormal (out)) << rate;
    }
}

TEST (VoicePitch, TranspositionTable)
{
    struct Row
    {
        int note;
        int octaveIndex; // "-2".."+2"
        int wheel;       // 14-bit bend
        float semitones; // osc 1 semitone knob
        double expectedHz;
    };
    const Row rows[] = {
        { 45, 2, 8192, 0.0f, 110.0 },
        { 45, 3, 8192, 0.0f, 220.0 },
        { 45, 0, 8192, 0.0f, 27.5 },
        { 57, 2, 16383, 0.0f, 220.0 * std::pow (2.0, 2.0 * 8191.0 / 8192.0 / 12.0) },
        { 57, 2, 0, 0.0f, 220.0 * std::pow (2.0, -2.0 / 12.0) },
        { 45, 2, 8192, 7.0f, 110.0 * std::pow (2.0, 7.0 / 12.0) },
        { 120, 4, 8192, 0.0f, 440.0 * std::pow (2.0, (127.0 - 69.0) / 12.0) }, // clamped to note 127
    };

    for (const auto& row : rows)
    {
        VoiceRig rig;
        rig.set ("octave", static_cast<float> (row.octaveIndex));
        rig.set ("osc1Semitone", row.semitones);
        rig.engine().setPitchWheel (row.wheel);
        rig.engine().noteOn (row.note, 1.0f, false);
        const auto out = rig.renderVoice (0.6).mono();
        const double measured = zeroCrossingHz (slice (out, 0.1, 0.6, rig.sampleRate), rig.sampleRate);
        EXPECT_NEAR (measured, row.expectedHz, row.expectedHz * 2.0e-4) << "note " << row.note << " octave " << row.octaveIndex;
    }
}

// The init patch: osc 1 at 0 dB playing a cosine (no distortion), the three character stages
// at 0.35, and slot 1 sending velocity to the amplitude at depth 0.5. Without character the
// voice is the oscillator's unit cosine, through the 15 Hz and 10 Hz DC blockers; the
// character stages compress its peaks by about 1 dB. The route scales by (1 - m) + m v with
// m the depth, 0.5: the level rises with velocity from half to full.
TEST (VoiceLevel, InitPatchLevelAndVelocityRoute)
{
    struct Row
    {
        float character;
        float velocity;
        double expectedRmsDb, expectedPeak, tolerancePeak;
    };
    const double f = 110.0;
    const double blockers = f / std::sqrt (f * f + 15.0 * 15.0) * f / std::sqrt (f * f + 10.0 * 10.0);
    const double unitCosineDb = -3.0103 + 20.0 * std::log10 (blockers);
    const Row rows[] = {
        { 0.0f, 1.0f, unitCosineDb, blockers, 0.005 },
        { 0.0f, 0.5f, unitCosineDb + 20.0 * std::log10 (0.75), blockers * 0.75, 0.005 },
        { 0.0f, 0.25f, unitCosineDb + 20.0 * std::log10 (0.625), blockers * 0.625, 0.005 },
        { 0.35f, 1.0f, -3.87, 0.9, 0.02 },
    };

    for (const auto& row : rows)
    {
        VoiceRig rig;
        rig.set ("character", row.character);
        rig.engine().noteOn (45, row.velocity, false);
        const auto steady = slice (rig.renderVoice (0.5).mono(), 0.2, 0.5, rig.sampleRate);
        EXPECT_NEAR (rmsDb (steady), row.expectedRmsDb, 0.05) << row.character << ' ' << row.velocity;
        EXPECT_NEAR (peak (steady), row.expectedPeak, row.tolerancePeak) << row.character << ' ' << row.velocity;
    }
}

TEST (VoiceLevel, MonoOutputGetsTheEqualPowerFold)
{
    VoiceRig rig;
    rig.engine().noteOn (45, 1.0f, false);
    const auto stereo = rig.renderVoice (0.3);

    VoiceRig monoRig;
    monoRig.engine().noteOn (45, 1.0f, false);
    juce::AudioBuffer<float> mono (1, monoRig.blockSize);
    std::vector<float> folded;
    for (int done = 0; done < static_cast<int> (stereo.left.size()); done += monoRig.blockSize)
    {
        mono.clear();
        monoRig.engine().renderVoice (mono, 0, monoRig.blockSize);
        folded.insert (folded.end(), mono.getReadPointer (0), mono.getReadPointer (0) + monoRig.blockSize);
    }
    for (size_t i = 0; i < stereo.left.size(); i += 97)
        EXPECT_NEAR (folded[i], (stereo.left[i] + stereo.right[i]) * 0.7071068f, 1.0e-5f) << i;
}
