// The control loop works a setting out once a chunk while nothing it reads moves, and skips the
// LFO's waveform while nobody listens to it. A voice doing so must give exactly the samples
// and live values of one that works everything out on every sample: each case below moves
// one group of settings (by a knob, a controller or a route from a moving source) while the
// others rest.
#include "VoiceTestRig.h"

#include "dsp/modulation/ModMatrixTypes.h"
#include "dsp/voice/Voice.h"

#include <gtest/gtest.h>
#include <functional>

using namespace quarlow::test;
using namespace quarlow::dsp;

namespace
{
struct ReuseCase
{
    const char* name;
    std::function<void (VoiceRig&)> patch;           // before the first note
    std::function<void (VoiceRig&, Voice&)> change;  // between blocks, partway through the note
    // Notes that restart the oscillators instead of the legato glide: the change comes just
    // before a note played over a sounding one, and one note follows a release, another silence.
    bool restarts = false;
};

struct Pair
{
    explicit Pair (VoiceRig& rig) : source (rig.processor.apvts), reusing (source), fresh (source)
    {
        fresh.setControlReuseForTesting (false);
        for (auto* v : { &reusing, &fresh })
            v->prepare (48000.0, 256);
    }

    ApvtsVoiceParameterSource source;
    Voice reusing, fresh;
};

// Renders both voices through the same events in blocks of varying length and counts the
// samples and live values that differ.
void expectSameRender (const ReuseCase& c)
{
    VoiceRig rig;
    c.patch (rig);
    Pair pair (rig);

    const int blocks[] = { 256, 100, 1, 37, 256, 255, 64 };
    int differingSamples = 0, differingLive = 0, block = 0, first = -1, rendered = 0;
    juce::AudioBuffer<float> a (2, 256), b (2, 256);

    const auto render = [&] (int numSamples)
    {
        for (int done = 0; done < numSamples;)
        {
            const int n = std::min (blocks[block++ % 7], numSamples - done);
            a.clear();
            b.clear();
            pair.reusing.render (a, 0, n);
            pair.fresh.render (b, 0, n);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (a.getSample (ch, i) != b.getSample (ch, i))
                    {
                        ++differingSamples;
                        if (first < 0)
                            first = rendered + i;
                    }
            for (int v = 0; v < LiveModulationValues::numValues; ++v)
                differingLive += pair.reusing.getLiveModulationValues().get (v) != pair.fresh.getLiveModulationValues().get (v);
            done += n;
            rendered += n;
        }
    };

    const auto noteOn = [&] (int note, float velocity, bool legato)
    {
        for (auto* v : { &pair.reusing, &pair.fresh })
            v->noteOn (note, velocity, legato);
    };
    const auto noteOff = [&]
    {
        for (auto* v : { &pair.reusing, &pair.fresh })
            v->noteOff();
    };
    const auto change = [&]
    {
        c.change (rig, pair.reusing);
        c.change (rig, pair.fresh);
    };
    if (c.restarts)
    {
        noteOn (40, 0.7f, false);
        render (3001);
        change();
        noteOn (45, 0.9f, false); // over the sounding note
        render (3000);
        noteOff();
        render (700);
        noteOn (38, 0.8f, false); // in its release
        render (2500);
        noteOff();
        render (20000);
        noteOn (43, 0.6f, false); // after silence
        render (2000);
        noteOff();
        render (8000);
    }
    else
    {
        noteOn (40, 0.7f, false);
        render (6000);
        change();
        render (6000);
        noteOn (47, 0.9f, true); // legato: glides
        render (4000);
        noteOff();
        render (12000);
    }

    EXPECT_EQ (differingSamples, 0) << c.name << ": first at sample " << first;
    EXPECT_EQ (differingLive, 0) << c.name;
    EXPECT_GT (rendered, 0);
}

const auto none = [] (VoiceRig&) {};
const auto unchanged = [] (VoiceRig&, Voice&) {};
const auto knob = [] (const char* id, float value) { return [=] (VoiceRig& r, Voice&) { r.set (id, value); }; };
} // namespace

TEST (VoiceControlReuse, MovingKnobsGiveTheSameSamples)
{
    const ReuseCase cases[] = {
        { "pitch: semitones and detune", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("osc2Detune", 9.0f); }, knob ("osc1Semitone", 5.0f) },
        { "pitch: spread in hertz", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("detuneMode", 1.0f); r.set ("osc2DetuneHz", 2.0f); },
          knob ("reeseSpread", 0.6f) },
        { "drift", none, knob ("oscDrift", 0.5f) },
        { "shape under reese lock", [] (VoiceRig& r) { r.set ("reeseLock", 1.0f); r.set ("osc1Wave", 2.0f); }, knob ("osc1PulseWidth", 0.2f) },
        { "morph and sub dcw", [] (VoiceRig& r) { r.set ("subLevel", -6.0f); }, knob ("pdMorphAmount", 0.7f) },
        { "levels and sub send", [] (VoiceRig& r) { r.set ("subLevel", -6.0f); }, knob ("subDriveSend", 0.3f) },
        { "drive with make-up", [] (VoiceRig& r) { r.set ("driveAutoMakeup", 1.0f); r.set ("drive", 4.0f); }, knob ("drive", 14.0f) },
        { "filter cutoff", [] (VoiceRig& r) { r.set ("filterCutoff", 400.0f); r.set ("filterEnvAmount", 24.0f); }, knob ("filterCutoff", 2000.0f) },
        // Only the running filters are told the filter settings: the set fading in must take
        // up those that stand, as must the right side where it parts from the left.
        { "drive position under a standing cutoff", [] (VoiceRig& r) { r.set ("filterCutoff", 400.0f); r.set ("filterReso", 0.6f); r.set ("drive", 9.0f); },
          knob ("drivePosition", 1.0f) },
        { "drive position under a standing cutoff, sides differ",
          [] (VoiceRig& r) { r.set ("filterCutoff", 400.0f); r.set ("filterReso", 0.6f); r.set ("drive", 9.0f); r.set ("noiseLevel", -30.0f); },
          knob ("drivePosition", 1.0f) },
        { "sides parted by the lfo under a moving cutoff",
          [] (VoiceRig& r) { r.set ("filterCutoff", 300.0f); r.set ("filterEnvAmount", 30.0f); r.set ("filterDecay", 2.0f); r.squareLfo1FromBelow();
                             r.route (2, sourceLfo1, destNoiseLevel, 1.0f, 3); },
          unchanged },
        { "sides parted by the lfo under a standing cutoff",
          [] (VoiceRig& r) { r.set ("filterCutoff", 400.0f); r.set ("filterReso", 0.6f); r.squareLfo1FromBelow(); r.route (2, sourceLfo1, destNoiseLevel, 1.0f, 3); },
          unchanged },
        { "multiband", [] (VoiceRig& r) { r.set ("mbdEnable", 1.0f); r.set ("mbdLowAmount", 6.0f); }, knob ("mbdMidAmount", 12.0f) },
        { "effects", [] (VoiceRig& r) { r.set ("modFxEnable", 1.0f); r.set ("postEqEnable", 1.0f); }, knob ("postEqTilt", 6.0f) },
        { "noise", [] (VoiceRig& r) { r.set ("noiseLevel", -20.0f); }, knob ("noiseRouting", 0.8f) },
        { "feedback", [] (VoiceRig& r) { r.set ("feedbackAmount", 0.3f); }, knob ("feedbackTone", 600.0f) },
        { "lfo rate and phase, heard", [] (VoiceRig& r) { r.route (2, sourceLfo1, destCutoff, 0.2f); r.set ("lfo1Depth", 1.0f); },
          knob ("lfo1Rate", 9.0f) },
        { "sample-and-hold lfo, unheard", [] (VoiceRig& r) { r.set ("lfo1Shape", 3.0f); r.set ("lfo1Rate", 15.0f); }, knob ("lfo1Phase", 90.0f) },
        { "mod wheel and bend", [] (VoiceRig& r) { r.route (2, sourceModWheel, destDrive, 0.5f); },
          [] (VoiceRig&, Voice& v) { v.setModWheel (0.8f); v.setPitchBend (1.5f); } },
        // Stepped later while silent or off: what they kept must be what they take up again.
        { "silent osc 2 heard", [] (VoiceRig& r) { r.set ("osc2Detune", 7.0f); }, knob ("osc2Level", -3.0f) },
        { "character switched on", [] (VoiceRig& r) { r.set ("character", 0.0f); }, knob ("character", 0.5f) },
        { "character switched off", [] (VoiceRig& r) { r.set ("character", 0.4f); }, knob ("character", 0.0f) },
        // A mono voice renders one side for both until a source that differs per side, the
        // noise or the feedback is heard: from that very sample on, also where it is heard
        // partway through a chunk (an "abs" route from a square LFO that starts low gates it).
        { "osc 2 spread gated by the lfo", [] (VoiceRig& r) { r.set ("detuneMode", 1.0f); r.set ("osc2DetuneHz", 2.0f); r.set ("reeseSpread", 0.5f);
                                                              r.squareLfo1FromBelow(); r.route (2, sourceLfo1, destOsc2Level, 1.0f, 3); },
          unchanged },
        { "noise gated by the lfo", [] (VoiceRig& r) { r.squareLfo1FromBelow(); r.route (2, sourceLfo1, destNoiseLevel, 1.0f, 3); },
          unchanged },
        { "osc 2 pair parted by the lfo", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("osc2Detune", 9.0f); r.squareLfo1FromBelow();
                                                             r.route (2, sourceLfo1, destReeseSpread, 1.0f, 3); },
          unchanged },
        { "feedback gated by the lfo", [] (VoiceRig& r) { r.squareLfo1FromBelow(); r.route (2, sourceLfo1, destFeedback, 1.0f, 3); },
          unchanged },
        // The post stage takes the mono-low controls once a chunk while they rest: on a mono
        // sound, on sides that differ (noise), and behind the effects.
        { "mono low switched off, mono", none, knob ("monoLowEnabled", 0.0f) },
        { "mono low frequency, sides differ", [] (VoiceRig& r) { r.set ("noiseLevel", -20.0f); }, knob ("monoLowFreq", 250.0f) },
        { "mono low frequency behind the effects", [] (VoiceRig& r) { r.set ("modFxEnable", 1.0f); r.set ("osc2Level", -3.0f); r.set ("osc2Detune", 9.0f); },
          knob ("monoLowFreq", 60.0f) },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, PostStageInOneLoopGivesTheSameSamples)
{
    // Where the effects and the last character stage pass (switched off), the decimator, the amplitude and
    // post-filter noise, the DC blockers and the mono low end run in one loop: on alike sides
    // (one side worked out for both), on sides the post noise parts, with the mono-low controls
    // at rest or moving, and with its high-pass holding a side signal as the sides meet again.
    const auto passing = [] (VoiceRig& r) { r.set ("character", 0.0f); };
    const auto postNoise = [=] (VoiceRig& r)
    {
        passing (r);
        r.set ("noiseRouting", 1.0f);
        r.set ("noiseLevel", -24.0f);
    };
    const ReuseCase cases[] = {
        { "post noise, sides differ, mono low moving", postNoise, knob ("monoLowFreq", 300.0f) },
        { "post noise, sides differ, mono low switched off", postNoise, knob ("monoLowEnabled", 0.0f) },
        { "post noise gated by the lfo: sides part and meet again",
          [=] (VoiceRig& r) { postNoise (r); r.set ("monoLowFreq", 400.0f); r.squareLfo1FromBelow(); r.route (2, sourceLfo1, destNoiseLevel, 1.0f, 3); },
          knob ("monoLowFreq", 120.0f) },
        { "post noise faded out: alike sides, the high-pass still ringing", [=] (VoiceRig& r) { postNoise (r); r.set ("monoLowFreq", 40.0f); },
          knob ("noiseLevel", -90.0f) },
        { "post noise, then the character stage switched on", postNoise, knob ("character", 0.5f) },
        { "mono, the effects switched on", passing, [] (VoiceRig& r, Voice&) { r.set ("postEqEnable", 1.0f); r.set ("postEqTilt", 4.0f); } },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, MovingRoutesGiveTheSameSamples)
{
    // Each route moves one group from a source that changes every sample; abs routes set.
    const ReuseCase cases[] = {
        { "filter envelope to pitch", [] (VoiceRig& r) { r.route (2, sourceFilterEnv, destPitch, 0.1f); }, knob ("reeseBeat", 3.0f) },
        { "lfo to osc 1 dcw under clone", [] (VoiceRig& r) { r.set ("oscRelation", 2.0f); r.set ("lfo1Depth", 0.8f); r.route (2, sourceLfo1, destOsc1Dcw, 0.5f); },
          knob ("osc1DcwDepth", 0.4f) },
        { "amp envelope to amp and output", [] (VoiceRig& r) { r.route (2, sourceAmpEnv, destAmp, 0.5f); r.route (3, sourceDcwEnvOsc1, destOutput, -0.2f); },
          unchanged },
        { "smooth random sets resonance (abs)", [] (VoiceRig& r) { r.route (2, sourceSmoothRandom, destResonance, 1.0f, 3); }, unchanged },
        { "envelope to lfo rate and depth", [] (VoiceRig& r) { r.set ("lfo1Depth", 0.5f); r.route (2, sourceFilterEnv, destLfo1Rate, 0.3f);
                                                               r.route (3, sourceFilterEnv, destLfo1Depth, 0.4f, 3); r.route (4, sourceLfo1, destPdMorph, 0.5f); },
          unchanged },
        { "beat phase to drift and noise", [] (VoiceRig& r) { r.set ("osc2Detune", 20.0f); r.route (2, sourceBeatPhase, destDrift, 0.5f);
                                                              r.route (3, sourceBeatPhase, destNoiseLevel, 0.5f); },
          unchanged },
        { "lfo to multiband, effects and feedback", [] (VoiceRig& r) { r.set ("mbdEnable", 1.0f); r.set ("modFxEnable", 1.0f); r.set ("lfo1Depth", 1.0f);
                                                                       r.route (2, sourceLfo1, destMbdMid, 0.5f); r.route (2, sourceLfo1, destModFxRate, 0.3f, 0, 0, 2);
                                                                       r.route (2, sourceLfo1, destFeedback, 0.4f, 0, 0, 3); },
          unchanged },
        { "envelope times and osc 2 phase", [] (VoiceRig& r) { r.route (2, sourceFilterEnv, destAmpAttack + 1, 0.5f); r.route (3, sourceLfo1, destOsc2Phase, 0.5f); },
          unchanged },
        { "a held route beside a moving one on a shared destination", [] (VoiceRig& r) { r.route (2, sourceKey, destCutoff, 0.3f); r.route (3, sourceAmpEnv, destCutoff, -0.2f); },
          [] (VoiceRig&, Voice& v) { v.setMacroValues ({ 0.6f, 0.0f, 0.0f, 0.0f }); } },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, SourcesRenderedAheadGiveTheSameSamples)
{
    // A resting chunk renders its plain-wave oscillators ahead of the loop and queues its silent
    // ones' pairs; each case takes that form (or one it must refuse) through the note, a legato
    // glide and the release, and moves a source in or out partway.
    const ReuseCase cases[] = {
        { "saw alone", none, knob ("filterCutoff", 900.0f) },
        { "square and sinepulse, osc 2 parted", [] (VoiceRig& r) { r.set ("osc1Wave", 1.0f); r.set ("osc2Wave", 3.0f); r.set ("osc2Level", -3.0f);
                                                                  r.set ("osc2Detune", 9.0f); r.set ("reeseSpread", 0.5f); },
          knob ("osc2Level", -90.0f) },
        { "pulse and halfsine, warped", [] (VoiceRig& r) { r.set ("osc1Wave", 2.0f); r.set ("osc1PulseWidth", 0.3f); r.set ("osc2Wave", 4.0f);
                                                          r.set ("osc2Level", -6.0f); r.set ("osc2PulseWidth", 0.7f); },
          knob ("reeseSpread", 0.4f) },
        { "osc 1 silent, osc 2 heard later", [] (VoiceRig& r) { r.set ("osc1Level", -90.0f); r.set ("osc2Detune", 5.0f); }, knob ("osc2Level", -3.0f) },
        { "spread in hertz under drift", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("detuneMode", 1.0f); r.set ("osc2DetuneHz", 2.0f);
                                                           r.set ("oscDrift", 0.4f); },
          unchanged },
        { "sync", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("syncOsc1", 1.0f); r.set ("osc1Semitone", 7.0f); }, unchanged },
        { "morph", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("pdMorphAmount", 0.4f); }, unchanged },
        { "resonant waves", [] (VoiceRig& r) { r.set ("osc1Wave", 5.0f); r.set ("osc2Wave", 9.0f); r.set ("osc2Level", -3.0f); }, knob ("osc2Wave", 1.0f) },
        { "ring mode", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("osc2Wave", 1.0f); r.set ("mode", 1.0f); }, unchanged },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, RestartsRenderedAheadGiveTheSameSamples)
{
    // A note that restarts the oscillators fades their old waves out over the next 5 ms: the
    // chunks it spans still render the oscillators and the sub ahead where their new waves allow,
    // and blend the old ones in after. Each case changes what fades out against what fades in,
    // or takes a form that must be refused.
    const ReuseCase cases[] = {
        { "the init sound", none, unchanged, true },
        { "square into a warped pulse", [] (VoiceRig& r) { r.set ("osc1Wave", 1.0f); }, [] (VoiceRig& r, Voice&) { r.set ("osc1Wave", 2.0f); r.set ("osc1PulseWidth", 0.3f); },
          true },
        { "a warped pulse fading out", [] (VoiceRig& r) { r.set ("osc1Wave", 2.0f); r.set ("osc1PulseWidth", 0.3f); }, knob ("osc1Wave", 1.0f), true },
        { "sinepulse and a warped halfsine fading out",
          [] (VoiceRig& r) { r.set ("osc1Wave", 3.0f); r.set ("osc2Wave", 4.0f); r.set ("osc2Level", -3.0f); r.set ("osc2PulseWidth", 0.7f); },
          [] (VoiceRig& r, Voice&) { r.set ("osc1Wave", 0.0f); r.set ("osc2Wave", 0.0f); }, true },
        { "a morph fading out", [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("pdMorphAmount", 0.5f); }, knob ("pdMorphAmount", 0.0f), true },
        { "pwm's square fading out", [] (VoiceRig& r) { r.set ("osc1Wave", 8.0f); }, knob ("osc1Wave", 4.0f), true },
        { "a morph fading in, refused", none, knob ("pdMorphAmount", 0.4f), true },
        { "osc 2 parted at a phase offset, with the sub",
          [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("osc2Detune", 9.0f); r.set ("reeseSpread", 0.5f); r.set ("osc2PhaseOffset", 90.0f);
                             r.set ("subLevel", -6.0f); },
          unchanged, true },
        { "the sub's pd wave fading into its sine", [] (VoiceRig& r) { r.set ("subLevel", -6.0f); r.set ("subMode", 1.0f); r.set ("subWave", 2.0f); },
          knob ("subMode", 0.0f), true },
        { "the sub's sine fading into its pd wave, refused", [] (VoiceRig& r) { r.set ("subLevel", -6.0f); }, knob ("subMode", 1.0f), true },
        { "the sub alone, osc 1 silent", [] (VoiceRig& r) { r.set ("osc1Level", -90.0f); r.set ("subLevel", -3.0f); r.set ("subDriveSend", 0.5f); },
          unchanged, true },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, SourcesRenderedAheadOfAMovingLoopGiveTheSameSamples)
{
    // A chunk that does not rest renders its oscillators and its sub ahead too where nothing they
    // take moves but frequencies known ahead: a glide, a beat moved by one adding route from the
    // smooth random walk or an envelope, or nothing at all. Each case takes that form, or one it must
    // refuse, through the note, a legato glide and the release.
    const auto reese = [] (VoiceRig& r)
    {
        r.set ("osc2Level", -4.0f);
        r.set ("osc2Detune", 22.0f);
        r.set ("reeseSpread", 0.45f);
        r.set ("reeseBeat", 1.4f);
        r.set ("glideTime", 0.05f);
        r.set ("subLevel", -12.0f);
    };
    const ReuseCase cases[] = {
        { "smooth random to the beat and the cutoff, osc 2 parted, then silent",
          [=] (VoiceRig& r) { reese (r); r.route (2, sourceSmoothRandom, destCutoff, 0.12f); r.route (2, sourceSmoothRandom, destReeseBeat, 0.05f, 0, 0, 2); },
          knob ("osc2Level", -90.0f) },
        { "the beat phase on the cutoff, stepped ahead",
          [=] (VoiceRig& r) { reese (r); r.set ("reeseBeat", 9.0f); r.set ("filterCutoff", 800.0f); r.route (2, sourceBeatPhase, destCutoff, 0.3f); }, knob ("reeseBeat", 3.0f) },
        { "an lfo on the cutoff alone: the frequencies stand",
          [=] (VoiceRig& r) { reese (r); r.set ("lfo1Depth", 1.0f); r.route (2, sourceLfo1, destCutoff, 0.3f); }, knob ("reeseSpread", 0.2f) },
        { "filter envelope down the beat, exponential, in hertz, pulse and square",
          [] (VoiceRig& r) { r.set ("detuneMode", 1.0f); r.set ("osc2DetuneHz", 2.0f); r.set ("reeseSpread", 0.3f); r.set ("reeseBeat", 6.0f);
                             r.set ("osc1Wave", 2.0f); r.set ("osc2Wave", 1.0f); r.set ("osc2Level", -3.0f); r.set ("glideTime", 0.05f);
                             r.set ("subLevel", -6.0f); r.set ("subOctave", 0.0f); r.route (2, sourceFilterEnv, destReeseBeat, 0.4f, 1, 1); },
          unchanged },
        { "amp envelope to the beat, bidirectional, osc 2 in lockstep until spread",
          [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("osc2Detune", 9.0f); r.route (2, sourceAmpEnv, destReeseBeat, 0.3f, 2); },
          knob ("reeseSpread", 0.4f) },
        { "dcw envelope to the beat while the beat knob moves",
          [=] (VoiceRig& r) { reese (r); r.route (2, sourceDcwEnvOsc2, destReeseBeat, 0.5f); }, knob ("reeseBeat", 5.0f) },
        { "a held route beside the moving one on the beat",
          [=] (VoiceRig& r) { reese (r); r.route (2, sourceKey, destReeseBeat, 0.3f); r.route (3, sourceSmoothRandom, destReeseBeat, 0.2f); }, unchanged },
        { "lfo to the beat", [=] (VoiceRig& r) { reese (r); r.set ("lfo1Depth", 1.0f); r.route (2, sourceLfo1, destReeseBeat, 0.5f); }, unchanged },
        { "smooth random to the beat and osc 1's level",
          [=] (VoiceRig& r) { reese (r); r.route (2, sourceSmoothRandom, destReeseBeat, 0.3f); r.route (2, sourceSmoothRandom, destOsc1Level, 0.2f, 0, 0, 2); },
          unchanged },
        { "smooth random to the beat under drift",
          [=] (VoiceRig& r) { reese (r); r.set ("oscDrift", 0.3f); r.route (2, sourceSmoothRandom, destReeseBeat, 0.3f); }, unchanged },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, PairsRunAfterTheLoopGiveTheSameSamples)
{
    // A resting chunk whose sides agree and whose character stages wait runs its pre-filter DC
    // blocker, ladder and drive after its control loop, over the whole chunk. Each case takes that
    // form, or one it must refuse, with the drive before or after the filter, passing or soft,
    // the sub worked out ahead or not, and moves a setting partway.
    const auto moving = [] (VoiceRig& r)
    {
        r.set ("character", 0.0f);
        r.set ("filterCutoff", 400.0f);
        r.set ("filterEnvAmount", 24.0f);
    };
    const ReuseCase cases[] = {
        { "drive passing before the filter, then soft", moving, knob ("drive", 9.0f) },
        { "resonance and a soft drive before the filter", [=] (VoiceRig& r) { moving (r); r.set ("filterReso", 0.7f); r.set ("drive", 9.0f); },
          knob ("drive", 14.0f) },
        { "soft drive after the filter with make-up, then passing",
          [=] (VoiceRig& r) { moving (r); r.set ("drivePosition", 1.0f); r.set ("drive", 6.0f); r.set ("driveAutoMakeup", 1.0f);
                              r.set ("filterReso", 0.3f); r.set ("driveMix", 0.6f); },
          knob ("drive", 0.0f) },
        { "sub silent, then heard", [=] (VoiceRig& r) { moving (r); r.set ("subLevel", -120.0f); }, knob ("subLevel", -6.0f) },
        { "a pd sub, not worked out ahead", [=] (VoiceRig& r) { moving (r); r.set ("subMode", 1.0f); r.set ("subLevel", -6.0f); r.set ("subDriveSend", 0.4f); },
          unchanged },
        { "a drive mode fade", [=] (VoiceRig& r) { moving (r); r.set ("drive", 9.0f); }, knob ("driveMode", 1.0f) },
        { "a filter model fade into the ladder", [=] (VoiceRig& r) { moving (r); r.set ("filterModel", 1.0f); r.set ("filterReso", 0.5f); },
          knob ("filterModel", 0.0f) },
        { "the multiband drive", [=] (VoiceRig& r) { moving (r); r.set ("mbdEnable", 1.0f); r.set ("mbdLowAmount", 6.0f); }, knob ("mbdEnable", 0.0f) },
        { "a fold drive", [=] (VoiceRig& r) { moving (r); r.set ("drive", 9.0f); r.set ("driveMode", 2.0f); }, unchanged },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}

TEST (VoiceControlReuse, ControlChainsWorkedOutAheadGiveTheSameSamples)
{
    // Ahead of the loop the envelopes' running stages, the glide and the smooth random walk step
    // side by side, eight samples at a time, and each goes on alone from the first eight in which
    // one of them may end: every stage's end, the release that ends the chunk, the glide's
    // settling and the walk's holds must fall where they fall alone, on every block length. The
    // beat phase's sum rests at once without a beat, and runs with one, under a glide or not.
    const auto shortStages = [] (VoiceRig& r)
    {
        r.set ("ampAttack", 0.0013f);
        r.set ("ampDecay", 0.03f);
        r.set ("ampSustain", 0.5f);
        r.set ("ampRelease", 0.05f);
        r.set ("filterAttack", 0.002f);
        r.set ("filterDecay", 0.011f);
        r.set ("filterSustain", 0.3f);
        r.set ("filterRelease", 0.021f);
        r.set ("filterEnvAmount", 20.0f);
        r.set ("osc1DcwAttack", 0.0007f);
        r.set ("osc1DcwDecay", 0.017f);
        r.set ("osc1DcwSustain", 0.2f);
        r.set ("osc1DcwRelease", 0.033f);
        r.set ("osc1DcwDepth", 0.6f);
        r.set ("osc2DcwAttack", 0.003f);
        r.set ("osc2DcwDecay", 0.04f);
        r.set ("osc2DcwSustain", 0.9f);
        r.set ("osc2DcwRelease", 0.009f);
        r.set ("osc2DcwDepth", 0.5f);
        r.set ("osc2Level", -3.0f);
    };
    const auto noStages = [] (VoiceRig& r)
    {
        for (const char* stage : { "ampAttack", "ampDecay", "filterAttack", "filterDecay", "osc1DcwAttack", "osc1DcwDecay", "osc2DcwAttack", "osc2DcwDecay" })
            r.set (stage, 0.0f);
    };
    const ReuseCase cases[] = {
        { "short stages, a glide that settles", [=] (VoiceRig& r) { shortStages (r); r.set ("glideTime", 0.004f); }, knob ("filterDecay", 0.2f) },
        { "short stages, osc 1's dcw envelope heard, release retimed",
          [=] (VoiceRig& r) { shortStages (r); r.route (2, sourceDcwEnvOsc1, destCutoff, 0.3f); r.set ("glideTime", 0.02f); }, knob ("ampRelease", 0.01f) },
        { "the init sound's long glide and stages", [] (VoiceRig& r) { r.set ("glideTime", 0.06f); }, knob ("glideTime", 0.5f) },
        { "a glide alone, then beside the releases", [=] (VoiceRig& r) { noStages (r); r.set ("glideTime", 1.0f); }, unchanged },
        { "stages without a glide", [=] (VoiceRig& r) { shortStages (r); r.set ("glideTime", 0.0f); }, knob ("osc2DcwDecay", 0.001f) },
        { "the smooth random walk heard on the cutoff, over its holds",
          [=] (VoiceRig& r) { shortStages (r); r.set ("glideTime", 0.3f); r.route (2, sourceSmoothRandom, destCutoff, 0.4f); }, unchanged },
        { "osc 2 beating under a long glide",
          [] (VoiceRig& r) { r.set ("osc2Level", -3.0f); r.set ("reeseSpread", 0.4f); r.set ("reeseBeat", 3.0f); r.set ("glideTime", 0.2f); }, unchanged },
    };
    for (const auto& c : cases)
        expectSameRender (c);
}
