// Note on and off, glide, legato versus retrigger, release and reset.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

using namespace quarlow::test;

// The target is the note plus 12 semitones for each octave index above 2, held to 0..127. So 60 at
// index 4 gives 60 + 24 = 84, 120 at index 4 would be 144 and stops at 127, and 10 at index 0
// would be -14 and stops at 0.
TEST (VoiceNotes, TranspositionAndClamping)
{
    struct Row
    {
        int note, octaveIndex;
        float expectedTarget;
    };
    const Row rows[] = { { 60, 4, 84.0f }, { 120, 4, 127.0f }, { 10, 0, 0.0f }, { 45, 2, 45.0f }, { -5, 2, 0.0f } };
    for (const auto& row : rows)
    {
        // A new rig for each row, because the glideNote check holds only for a note from silence;
        // a second note on the same rig could start from the pitch of the one before.
        VoiceRig rig;
        rig.set ("octave", static_cast<float> (row.octaveIndex));
        rig.engine().noteOn (row.note, 0.7f, false);
        const auto state = rig.voice().getNoteState();
        EXPECT_EQ (state.targetNote, row.expectedTarget) << row.note;
        EXPECT_EQ (state.glideNote, row.expectedTarget) << "a note from silence starts on its pitch";
        EXPECT_FLOAT_EQ (state.key, row.expectedTarget / 127.0f);
        // The current note stays as it was played, neither transposed nor clamped: the last row
        // keeps -5 here while its target is 0.
        EXPECT_EQ (state.currentNote, row.note);
    }
}

// Each scale is (1 - s) + s x velocity, with s the sensitivity. At velocity 0.4, s = 1 gives 0.4,
// s = 0.5 gives 0.5 + 0.2 = 0.7, and s = 0 gives 1, whatever the velocity.
TEST (VoiceNotes, VelocityScalesFollowTheSensitivities)
{
    VoiceRig rig;
    rig.set ("velToFilterEnv", 1.0f);
    rig.set ("velToDrive", 0.5f);
    rig.set ("velToAmpEnv", 0.0f);
    rig.engine().noteOn (45, 0.4f, false);
    auto state = rig.voice().getNoteState();
    EXPECT_FLOAT_EQ (state.filterVelocityScale, 0.4f);
    EXPECT_FLOAT_EQ (state.driveVelocityScale, 0.7f);
    EXPECT_FLOAT_EQ (state.ampVelocityScale, 1.0f);

    rig.engine().noteOn (45, 7.0f, false);
    EXPECT_EQ (rig.voice().getNoteState().velocity, 1.0f) << "velocity is clamped";
    // A NaN compares false with everything, so a clamp made of comparisons alone can hand it
    // through to the scales; it needs a case of its own.
    rig.engine().noteOn (45, std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ (rig.voice().getNoteState().velocity, 1.0f) << "a velocity that is not a number plays at full";
}

// The glide is a one-pole in semitones whose time constant is the glide time (at most 2 s).
TEST (VoiceNotes, GlideTimeTable)
{
    struct Row
    {
        double rate;
        float glideSeconds;
        double elapsedSeconds;
    };
    const Row rows[] = { { 48000.0, 0.1f, 0.1 }, { 48000.0, 0.5f, 0.25 }, { 44100.0, 3.0f, 1.0 }, { 96000.0, 0.05f, 0.2 } };

    for (const auto& row : rows)
    {
        VoiceRig rig (row.rate, 256);
        rig.set ("glideTime", row.glideSeconds);
        // The first note comes from silence and lands on 45 at once, so the second has exactly 12
        // semitones to glide.
        rig.engine().noteOn (45, 1.0f, false);
        rig.renderVoiceSamples (256);
        rig.engine().noteOn (57, 1.0f, true);

        // The third row asks for 3 s and gets 2 s, so both the coefficient and the expected pitch
        // are worked out from tau, not from the row's own time.
        const float tau = std::min (row.glideSeconds, 2.0f);
        EXPECT_FLOAT_EQ (rig.voice().getNoteState().glideCoefficient,
                         static_cast<float> (1.0 - std::exp (-1.0 / (row.rate * tau))));

        const int n = static_cast<int> (row.elapsedSeconds * row.rate);
        rig.renderVoiceSamples (n);
        // Each one-pole step leaves the same fraction of the distance, so after n samples 12 x
        // exp(-n / (rate x tau)) semitones remain. In the first row n = 4800 and rate x tau =
        // 4800: 12 x 0.368 = 4.41 are left and the pitch stands at about 52.59.
        const double expected = 57.0 - 12.0 * std::exp (-static_cast<double> (n) / (row.rate * tau));
        EXPECT_NEAR (rig.voice().getNoteState().glideNote, expected, 0.01) << row.glideSeconds;
    }

    // Without glide the pitch jumps in one sample; the audio confirms the new note.
    VoiceRig rig;
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.1);
    rig.engine().noteOn (57, 1.0f, true);
    rig.renderVoiceSamples (1);
    EXPECT_EQ (rig.voice().getNoteState().glideNote, 57.0f);
    // Note 57 is an octave below 440 Hz. The measurement starts 0.1 s in, clear of the change of
    // note.
    const auto out = rig.renderVoice (0.5).mono();
    EXPECT_NEAR (zeroCrossingHz (slice (out, 0.1, 0.5, rig.sampleRate), rig.sampleRate), 220.0, 0.05);
}

// A patch whose amplitude falls from 1 to a sustain of 0.2 in 50 ms: a legato note leaves the
// envelope at its sustain; a retriggered one starts a new attack from where it stands. The
// amplitude envelope is read back through the live modulation values (source 9).
TEST (VoiceNotes, LegatoKeepsEnvelopesRetriggerRestartsThem)
{
    struct Row
    {
        bool legato;
        float expectedLow, expectedHigh; // the amplitude envelope 1 ms after the second note
    };
    const Row rows[] = { { true, 0.199f, 0.201f }, { false, 0.95f, 1.0f } };

    for (const auto& row : rows)
    {
        VoiceRig rig;
        rig.set ("ampAttack", 0.001f);
        rig.set ("ampDecay", 0.05f);
        rig.set ("ampSustain", 0.2f);
        rig.set ("lfo1Retrig", 1.0f);
        rig.engine().noteOn (45, 1.0f, false);
        // 0.4 s is eight times the decay, so the envelope has settled on its sustain before the
        // second note arrives.
        rig.renderVoice (0.4);
        // Bound once and read again after the second note: rendering updates the values behind
        // this reference.
        const auto& live = *rig.engine().getLiveModulationValues();
        EXPECT_NEAR (live.get (quarlow::dsp::sourceAmpEnv), 0.2f, 1.0e-4f);

        // The phase is read just before and just after the note-on with no rendering between, so
        // any difference comes from the note-on itself.
        const double lfoPhaseBefore = rig.voice().getLfo().getPhase();
        rig.engine().noteOn (45, 1.0f, row.legato);
        const double lfoPhaseAfter = rig.voice().getLfo().getPhase();
        // 1 ms is the whole attack, so a retriggered envelope is close to its peak by now, while a
        // legato one has not left 0.2.
        rig.renderVoiceSamples (static_cast<int> (0.001 * rig.sampleRate));
        const float envelope = live.get (quarlow::dsp::sourceAmpEnv);
        EXPECT_GE (envelope, row.expectedLow) << (row.legato ? "legato" : "retrigger");
        EXPECT_LE (envelope, row.expectedHigh) << (row.legato ? "legato" : "retrigger");
        if (row.legato)
            EXPECT_EQ (lfoPhaseAfter, lfoPhaseBefore) << "a legato note leaves the LFO running";
        else
            EXPECT_EQ (lfoPhaseAfter, 0.0) << "a retriggered note restarts the LFO";
    }
}

// A legato note draws a new random value but leaves the oscillator where it is, even in the phase
// mode that restarts it on other notes. With no jump in phase there is nothing to fade over, so
// the crossfade counter stays at 0; the restart at the end does jump, and starts one.
TEST (VoiceNotes, LegatoRedrawsNoteRandomButKeepsPhases)
{
    VoiceRig rig;
    rig.set ("phaseMode", 2.0f); // "per"
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.05);
    const float firstRandom = rig.voice().getNoteState().noteRandom;
    const float phaseBefore = rig.voice().getOscillator (0).phase;
    rig.engine().noteOn (47, 1.0f, true);
    EXPECT_NE (rig.voice().getNoteState().noteRandom, firstRandom);
    EXPECT_EQ (rig.voice().getOscillator (0).phase, phaseBefore);
    EXPECT_EQ (rig.voice().getOscillator (0).crossfadeRemaining, 0);

    rig.engine().noteOn (45, 1.0f, false);
    EXPECT_EQ (rig.voice().getOscillator (0).phase, 0.0f) << "per: every non-legato note restarts";
    EXPECT_GT (rig.voice().getOscillator (0).crossfadeRemaining, 0);
}

TEST (VoiceNotes, ReleaseEndsInSilenceAndResetSilencesAtOnce)
{
    struct Row
    {
        float releaseSeconds;
    };
    for (const Row row : { Row { 0.2f }, Row { 0.001f } })
    {
        VoiceRig rig;
        rig.set ("ampRelease", row.releaseSeconds);
        rig.engine().noteOn (45, 1.0f, false);
        rig.renderVoice (0.2);
        rig.engine().noteOff();
        // The engine gives up its current note at the note-off itself, before any of the release
        // is rendered.
        EXPECT_EQ (rig.engine().getCurrentNote(), -1);
        // The extra 0.05 s takes the render past the end of the release, so the voice has had time
        // to go idle before it is checked.
        const auto release = rig.renderVoice (row.releaseSeconds + 0.05).mono();
        EXPECT_FALSE (rig.voice().isActive());
        const auto& live = *rig.engine().getLiveModulationValues();
        // A copy of the values, since the object behind live is the one compared again after more
        // rendering.
        std::vector<float> frozen;
        for (int i = 0; i < quarlow::dsp::LiveModulationValues::numValues; ++i)
            frozen.push_back (live.get (i));
        const auto tail = rig.renderVoice (0.1).mono();
        EXPECT_EQ (peak (tail), 0.0f) << "an idle voice without effect tails adds nothing";
        for (int i = 0; i < quarlow::dsp::LiveModulationValues::numValues; ++i)
            EXPECT_EQ (live.get (i), frozen[(size_t) i]) << "live values stay as they were while silent: " << i;
        // The release fades: its last tenth is far quieter than its first.
        const double tenth = row.releaseSeconds * 0.1;
        // A tenth of 0.2 s is 20 ms, over two periods of the 110 Hz note, so its peak shows the
        // level. A tenth of 1 ms is a small part of one period, where the peak depends mostly on
        // the phase.
        if (row.releaseSeconds >= 0.1f)
        {
            EXPECT_LT (peak (slice (release, row.releaseSeconds - tenth, row.releaseSeconds, rig.sampleRate)),
                       0.25f * peak (slice (release, 0.0, std::max (tenth, 0.01), rig.sampleRate)));
        }
    }

    VoiceRig rig;
    // The note is still held and its release would last 2 s, so exact silence straight after can
    // come only from the reset.
    rig.set ("ampRelease", 2.0f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.2);
    rig.engine().reset();
    EXPECT_EQ (rig.engine().getCurrentNote(), -1);
    EXPECT_EQ (peak (rig.renderVoice (0.1).mono()), 0.0f);
    const auto state = rig.voice().getNoteState();
    EXPECT_EQ (state.velocity, 1.0f);
    EXPECT_EQ (state.key, 0.5f);
    EXPECT_EQ (state.glideNote, 0.0f);
    // A release that runs out leaves the live values frozen; a reset puts them all to zero.
    for (int i = 0; i < quarlow::dsp::LiveModulationValues::numValues; ++i)
        EXPECT_EQ (rig.engine().getLiveModulationValues()->get (i), 0.0f) << i;
}

TEST (VoiceNotes, ModulationEffectTailRingsOutAfterRelease)
{
    VoiceRig rig;
    rig.set ("modFxEnable", 1.0f);
    rig.set ("modFxMode", 1.0f); // flanger
    rig.set ("modFxFeedback", 0.9f);
    rig.set ("modFxMix", 1.0f);
    rig.set ("ampRelease", 0.001f);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoice (0.2);
    rig.engine().noteOff();
    const auto after = rig.renderVoice (0.05).mono();
    EXPECT_FALSE (rig.voice().isActive());
    // The slice begins 10 ms after the note-off, ten times the release, so what sounds here comes
    // from the effect and not from the voice.
    EXPECT_GT (peak (slice (after, 0.01, 0.05, rig.sampleRate)), 1.0e-4f) << "the effect keeps ringing";

    // With feedback below 1 the ringing dies away. Once the tail is reported over, the output must
    // be exactly zero, not just quiet.
    rig.renderVoice (3.0);
    EXPECT_FALSE (rig.voice().hasEffectTail());
    EXPECT_EQ (peak (rig.renderVoice (0.05).mono()), 0.0f);
}

// From silence the amplitude rises from 0 over 3 ms even with no attack.
TEST (VoiceNotes, NoteFromSilenceFadesIn)
{
    VoiceRig rig;
    rig.set ("ampAttack", 0.001f);
    // This mode starts the oscillator at phase 0, where a cosine is at its peak: without the fade
    // the first sample would be near full level.
    rig.set ("phaseMode", 2.0f);
    rig.set ("character", 0.0f);
    rig.engine().noteOn (69, 1.0f, false);
    const auto out = rig.renderVoiceSamples (static_cast<int> (0.01 * rig.sampleRate)).mono();
    EXPECT_LT (std::abs (out[0]), 1.0e-3f);
    EXPECT_LT (peak (slice (out, 0.0, 0.001, rig.sampleRate)), 0.3f);
    // By 4 ms the rise is over, and the 6 ms that follow hold more than two periods of 440 Hz, so
    // a full peak falls inside.
    EXPECT_GT (peak (slice (out, 0.004, 0.01, rig.sampleRate)), 0.9f);
}

// The voice renders on after a note only while the modulation effect's tail level holds: that
// hold has to outlast the chorus delay at every rate, or the echo of a short note is cut and
// waits in the line for the next note.
TEST (VoiceNotes, ShortNoteChorusEchoSoundsAtEveryRate)
{
    // 18 ms is 864 samples at 48 kHz but 13824 at 768 kHz, so a hold counted in a fixed number of
    // samples could pass at the first rate and fail at the last.
    for (const double rate : { 48000.0, 192000.0, 768000.0 })
    {
        SCOPED_TRACE (rate);
        VoiceRig rig (rate, 512);
        rig.set ("modFxEnable", 1.0f);
        rig.set ("modFxMode", 0.0f); // chorus, 18 ms at depth 0
        rig.set ("modFxDepth", 0.0f);
        rig.set ("modFxMix", 1.0f); // wet only: the note is heard only as its echo
        rig.set ("ampAttack", 0.001f);
        rig.set ("ampRelease", 0.001f);

        rig.engine().noteOn (45, 1.0f, false);
        // The note ends after 6 ms, before its echo has begun. The echo then comes about 12 ms
        // after the note-off, within the slice measured below.
        rig.renderVoice (0.006);
        rig.engine().noteOff();
        const auto after = rig.renderVoice (0.04).mono();
        EXPECT_GT (peak (slice (after, 0.01, 0.04, rate)), 0.1f) << "the echo of the note";

        rig.renderVoice (1.0);
        rig.engine().noteOn (45, 1.0f, false);
        // 15 ms is shorter than the 18 ms delay, so with the mix fully wet anything loud in here
        // was left in the line by the first note.
        const auto next = rig.renderVoice (0.015).mono(); // before this note's own echo
        EXPECT_LT (peak (next), 0.05f) << "the last note's echo replayed a second later";
    }
}
