// What prepare sets up, and how discrete settings change: at once at note-on, with 5 ms
// crossfades within a note.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

using namespace quarlow::test;
using quarlow::dsp::DriveMode;
using quarlow::dsp::FilterModel;

// Oscillators run at twice the rate, so a 5 ms crossfade is 480 samples at 48 kHz. The drift hold
// is 0.22 s and the smooth random hold 0.125 s; at 44.1 kHz the latter is 5512.5 samples, rounded
// up to 5513. A block of 16 still gets a chunk of 64.
TEST (VoicePreparation, RatesLengthsAndLatency)
{
    struct Row
    {
        double rate;
        int block;
        int expectedChunk, crossfade, driftHold, smoothRandomHold;
    };
    const Row rows[] = {
        { 48000.0, 512, 512, 480, 10560, 6000 },
        { 44100.0, 16, 64, 441, 9702, 5513 },
        { 96000.0, 2048, 2048, 960, 21120, 12000 },
    };
    for (const auto& row : rows)
    {
        VoiceRig rig (row.rate, row.block);
        const auto& voice = rig.voice();
        EXPECT_EQ (voice.getSampleRate(), row.rate);
        EXPECT_EQ (voice.getChunkSize(), row.expectedChunk);
        EXPECT_EQ (voice.getOscillator (0).sampleRate, 2.0 * row.rate);
        EXPECT_EQ (voice.getOscillator (3).crossfadeLength, row.crossfade);
        EXPECT_EQ (voice.getSub (1).crossfadeLength, row.crossfade);
        EXPECT_EQ (voice.getDriveShaper (0, 0).getCrossfadeLength(), row.crossfade);
        EXPECT_EQ (voice.getFilter (1, 1).getCrossfadeLength(), row.crossfade);
        EXPECT_EQ (voice.getModFx (0).getSampleRate(), row.rate);
        EXPECT_EQ (voice.getDriftHoldSamples(), row.driftHold);
        EXPECT_EQ (voice.getSmoothRandomHoldSamples(), row.smoothRandomHold);
        // The second effect runs a quarter of a cycle (pi / 2) away from zero phase.
        EXPECT_NEAR (voice.getModFx (1).getPhaseOffset(), 1.5707964f, 1.0e-6f);

        // Ramps: floor(rate x 5 ms), floor(rate x 20 ms) for the character.
        auto cutoff = voice.getSmoothers()[quarlow::dsp::VoiceSmoothers::filterCutoff];
        auto character = voice.getSmoothers()[quarlow::dsp::VoiceSmoothers::character];
        cutoff.setTargetValue (cutoff.getTargetValue() * 0.5f);
        character.setTargetValue (character.getTargetValue() + 0.5f);
        int cutoffSteps = 0, characterSteps = 0;
        // The cap keeps a ramp that never ends from hanging the test; the longest one expected is
        // 1920 steps, at 96 kHz.
        while (cutoff.isSmoothing() && cutoffSteps < 100000)
        {
            cutoff.getNextValue();
            ++cutoffSteps;
        }
        while (character.isSmoothing() && characterSteps < 100000)
        {
            character.getNextValue();
            ++characterSteps;
        }
        // The cast drops the fraction: at 44.1 kHz 5 ms is 220.5 samples and the ramp takes 220.
        EXPECT_EQ (cutoffSteps, static_cast<int> (row.rate * 0.005));
        EXPECT_EQ (characterSteps, static_cast<int> (row.rate * 0.02));

        EXPECT_EQ (rig.engine().getLatencySamples(), rig.processor.getLatencySamples());
        EXPECT_GE (rig.engine().getLatencySamples(), 0);
    }
}

// Oscillators 2 and 3 both carry osc 2's wave. They take osc 1's wave (3) when the relation is 2
// or the lock is on, and keep their own (6) at relation 0 or 1 without the lock. Nothing is
// rendered: the note-on alone has to apply the settings.
TEST (VoiceDiscreteSettings, CloneAndLockMakeOsc2PlayOsc1sWave)
{
    struct Row
    {
        float relation, lock;
        int expectedOsc2Wave;
    };
    const Row rows[] = { { 0.0f, 0.0f, 6 }, { 2.0f, 0.0f, 3 }, { 0.0f, 1.0f, 3 }, { 1.0f, 0.0f, 6 } };
    for (const auto& row : rows)
    {
        VoiceRig rig;
        rig.set ("osc1Wave", 3.0f);
        rig.set ("osc2Wave", 6.0f);
        rig.set ("oscRelation", row.relation);
        rig.set ("reeseLock", row.lock);
        rig.engine().noteOn (45, 1.0f, false);
        EXPECT_EQ (static_cast<int> (rig.voice().getOscillator (0).wave), 3);
        EXPECT_EQ (static_cast<int> (rig.voice().getOscillator (2).wave), row.expectedOsc2Wave) << row.relation << ' ' << row.lock;
        EXPECT_EQ (static_cast<int> (rig.voice().getOscillator (3).wave), row.expectedOsc2Wave);
    }
}

TEST (VoiceDiscreteSettings, SyncChangesOnlyAtTheNextNote)
{
    VoiceRig rig;
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.05);
    rig.set ("syncOsc1", 1.0f);
    rig.renderVoice (0.05);
    EXPECT_FALSE (rig.voice().getOscillator (0).syncEnabled);
    // Even a legato note takes over the new sync setting, though rendering since the change did
    // not. Only oscillators 0 and 1 follow syncOsc1.
    rig.engine().noteOn (47, 1.0f, true);
    EXPECT_TRUE (rig.voice().getOscillator (0).syncEnabled);
    EXPECT_TRUE (rig.voice().getOscillator (1).syncEnabled);
    EXPECT_FALSE (rig.voice().getOscillator (2).syncEnabled);
}

TEST (VoiceDiscreteSettings, DriveModeChangesCrossfadeAndNoteOnSnaps)
{
    VoiceRig rig;
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.02);

    // A change starts a 5 ms fade; a second and third change inside it leave only the latest.
    rig.set ("driveMode", 1.0f);
    // The three stretches of 64 samples make 192, less than the 220 that 5 ms lasts at 44.1 kHz,
    // so at that rate or above the later changes still fall inside the first fade.
    rig.renderVoiceSamples (64);
    const auto& shaper = rig.voice().getDriveShaper (0, 0);
    EXPECT_EQ (shaper.getMode(), DriveMode::diode);
    EXPECT_TRUE (shaper.isCrossfading());
    rig.set ("driveMode", 2.0f);
    rig.renderVoiceSamples (64);
    rig.set ("driveMode", 0.0f);
    rig.renderVoiceSamples (64);
    // The fade to diode is still running, so soft waits its turn; it has taken the place of fold,
    // which is never faded to.
    EXPECT_TRUE (rig.voice().getDriveShaper (0, 0).hasPendingMode());
    EXPECT_EQ (rig.voice().getDriveShaper (0, 0).getPendingMode(), DriveMode::soft);
    // 20 ms leaves room for the rest of the first fade and the whole 5 ms fade to the waiting
    // mode.
    rig.renderVoice (0.02);
    EXPECT_EQ (rig.voice().getDriveShaper (0, 0).getMode(), DriveMode::soft);

    // A note-on switches at once, without a fade.
    rig.set ("driveMode", 2.0f);
    rig.set ("filterModel", 2.0f);
    // No rendering between the settings and this note, so the switch can only have been made by
    // the note-on.
    rig.engine().noteOn (47, 1.0f, false);
    EXPECT_EQ (rig.voice().getDriveShaper (0, 1).getMode(), DriveMode::fold);
    EXPECT_FALSE (rig.voice().getDriveShaper (0, 1).isCrossfading());
    EXPECT_EQ (rig.voice().getFilter (0, 0).getModel(), FilterModel::state);
    EXPECT_FALSE (rig.voice().getFilter (0, 0).isCrossfading());
}

TEST (VoiceDiscreteSettings, DrivePositionChangeFadesBetweenTwoSets)
{
    VoiceRig rig;
    // With this much drive and a low cutoff, driving before or after the filter gives clearly
    // different signals, so the change has something to fade between.
    rig.set ("drive", 12.0f);
    rig.set ("filterCutoff", 500.0f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.05);

    rig.set ("drivePosition", 1.0f);
    // Kept for the step check at the end. A full-level 110 Hz sine moves at most about 0.014 per
    // sample at 48 kHz, so a limit of 0.2 leaves room for the harmonics of the drive.
    const auto fading = rig.renderVoiceSamples (64).mono();
    EXPECT_TRUE (rig.voice().getDrivePosition().isFading());
    EXPECT_EQ (rig.voice().getDrivePosition().current, 1);
    EXPECT_EQ (rig.voice().getDrivePosition().old, 0);

    // A second change within the fade: a fresh fade from the set already running the newer order.
    rig.set ("drivePosition", 0.0f);
    rig.renderVoiceSamples (64);
    // The two sets swap roles: the one faded in a moment ago is now the old one, and the fade
    // starts over from it.
    EXPECT_EQ (rig.voice().getDrivePosition().current, 0);
    EXPECT_EQ (rig.voice().getDrivePosition().old, 1);
    EXPECT_TRUE (rig.voice().getDrivePosition().isFading());

    const auto after = rig.renderVoice (0.05).mono();
    EXPECT_FALSE (rig.voice().getDrivePosition().isFading());
    // When the fade ends, old is brought level with current, so both name the same order until the
    // next change.
    EXPECT_EQ (rig.voice().getDrivePosition().old, 0);

    // No click: a 110 Hz tone at this level never steps by 0.2 between samples.
    for (size_t i = 1; i < fading.size(); ++i)
        EXPECT_LT (std::abs (fading[i] - fading[i - 1]), 0.2f) << i;
    EXPECT_TRUE (allFiniteAndNormal (after));
}
