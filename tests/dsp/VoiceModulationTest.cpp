// Sources reach destinations through the matrix slots, measured in the sound.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>
#include <functional>

using namespace quarlow::test;
using namespace quarlow::dsp;

namespace
{
constexpr int pitchDestination = destPitch;

double semitonesBetween (double hz, double referenceHz) { return 12.0 * std::log2 (hz / referenceHz); }
} // namespace

// Each steady source drives pitch through slot 2 at depth 0.25 (12 semitones per unit of
// source). The measured pitch must move by exactly the source value the matrix used, as the
// live values publish it (bipolar sources mapped to 0..1 in mode "up").
TEST (VoiceModulation, EverySteadySourceMovesPitch)
{
    struct Row
    {
        const char* name;
        int source;
        std::function<void (VoiceRig&)> setUp;
        float velocity;
        double expectedSourceValue; // < 0: only known from the live values
    };
    const Row rows[] = {
        { "velocity", sourceVelocity, [] (VoiceRig&) {}, 0.6f, 0.6 },
        { "key", sourceKey, [] (VoiceRig&) {}, 1.0f, 45.0 / 127.0 },
        { "mod wheel", sourceModWheel, [] (VoiceRig& r) { r.engine().setModWheel (0.5f); }, 1.0f, 0.5 },
        { "aftertouch", sourceAftertouch, [] (VoiceRig& r) { r.engine().setChannelPressure (0.75f); }, 1.0f, 0.75 },
        { "lfo 1", sourceLfo1, [] (VoiceRig& r) { r.set ("lfo1Shape", 2.0f); r.set ("lfo1Rate", 0.05f); r.set ("lfo1Depth", 0.5f); }, 1.0f, 0.5 },
        { "dcw env osc 1", sourceDcwEnvOsc1, [] (VoiceRig& r) { r.set ("osc1DcwDecay", 0.01f); r.set ("osc1DcwSustain", 0.3f); }, 1.0f, 0.3 },
        { "dcw env osc 2", sourceDcwEnvOsc2, [] (VoiceRig& r) { r.set ("osc2DcwDecay", 0.01f); r.set ("osc2DcwSustain", 0.6f); }, 1.0f, 0.6 },
        { "filter env", sourceFilterEnv, [] (VoiceRig& r) { r.set ("filterDecay", 0.01f); r.set ("filterSustain", 0.4f); }, 1.0f, 0.4 },
        { "amp env", sourceAmpEnv, [] (VoiceRig& r) { r.set ("ampDecay", 0.01f); r.set ("ampSustain", 0.5f); }, 1.0f, 0.5 },
        { "note random", sourceNoteRandom, [] (VoiceRig&) {}, 1.0f, -1.0 },
        { "macro 1", sourceMacro1, [] (VoiceRig& r) { r.processor.setMacroValue (0, 0.25f, 1); }, 1.0f, 0.25 },
        { "macro 4", sourceMacro4, [] (VoiceRig& r) { r.processor.setMacroValue (3, 0.9f, 1); }, 1.0f, 0.9 },
    };

    for (const auto& row : rows)
    {
        VoiceRig rig;
        row.setUp (rig);
        rig.route (2, row.source, pitchDestination, 0.25f);
        rig.engine().noteOn (45, row.velocity, false);
        const auto out = rig.renderVoice (0.7).mono();

        const float live = rig.engine().getLiveModulationValues()->get (row.source);
        if (row.expectedSourceValue >= 0.0)
        {
            EXPECT_NEAR (live, row.expectedSourceValue, 1.0e-3) << row.name;
        }
        const double k = isBipolarSource (row.source) ? 0.5 * live + 0.5 : live;
        EXPECT_NEAR (rig.engine().getLiveModulationValues()->get (LiveModulationValues::firstSlot + 1), 0.25 * k, 1.0e-4) << row.name;

        const double hz = zeroCrossingHz (slice (out, 0.3, 0.7, rig.sampleRate), rig.sampleRate);
        EXPECT_NEAR (semitonesBetween (hz, 110.0), 12.0 * k, 0.01) << row.name;
    }
}

// Time-varying sources: LFO 1 sweeps the cutoff, and the spectral centroid follows the LFO.
TEST (VoiceModulation, LfoOnCutoffMovesTheCentroidWithTheLfo)
{
    VoiceRig rig;
    rig.set ("osc1DcwDepth", 1.0f); // full distortion: a bright saw
    rig.set ("osc1DcwSustain", 1.0f);
    rig.set ("filterCutoff", 100.0f);
    rig.set ("lfo1Rate", 2.0f);
    rig.set ("lfo1Depth", 1.0f);
    rig.set ("character", 0.0f);
    rig.route (2, sourceLfo1, destCutoff, 1.0f);
    rig.engine().noteOn (45, 1.0f, false); // phase mode "per": the LFO starts at phase 0

    const auto out = rig.renderVoice (1.0).mono();
    const double window = 0.04;
    const auto centroidAt = [&] (double t) { return spectralCentroidHz (slice (out, t - window / 2, t + window / 2, rig.sampleRate), rig.sampleRate); };

    // The sine peaks (cutoff up four octaves) at 0.125 s and 0.625 s, and is lowest at 0.375 s
    // and 0.875 s. The distorted saw's power sits in its low partials, so its centroid moves
    // far less than the cutoff: from about 110 Hz to about 160 Hz.
    const double high1 = centroidAt (0.125), high2 = centroidAt (0.625);
    const double low1 = centroidAt (0.375), low2 = centroidAt (0.875);
    EXPECT_GT (high1, 1.3 * low1);
    EXPECT_GT (high2, 1.3 * low2);
    EXPECT_LT (low1, centroidAt (0.25));
    EXPECT_LT (centroidAt (0.25), high1 * 1.05);
    EXPECT_NEAR (high1 / high2, 1.0, 0.1) << "the same LFO phase gives the same brightness";
}

// The LFO card shows LFO 1's live value whether a route listens to it or not. Once a note has
// died away the value stays at that of the last sample the voice rendered, whatever the host's
// blocks: a chunk that ends where the note falls silent still reports it.
TEST (VoiceModulation, LfoLiveValueHoldsItsLastRenderedSampleAcrossARelease)
{
    struct Reading
    {
        float held, released;
    };
    const auto readLfo = [] (int blockSize, bool routed)
    {
        VoiceRig rig (48000.0, blockSize);
        rig.set ("lfo1Rate", 1.3f);
        rig.set ("lfo1Depth", 0.8f);
        rig.set ("ampRelease", 0.0371f);
        if (routed)
            rig.route (2, sourceLfo1, destCutoff, 0.2f);
        const auto& live = *rig.engine().getLiveModulationValues();
        rig.engine().noteOn (40, 1.0f, false);
        rig.renderVoiceSamples (14 * 1024);
        Reading reading {};
        reading.held = live.get (sourceLfo1);
        rig.engine().noteOff();
        rig.renderVoiceSamples (8 * 1024);
        EXPECT_FALSE (rig.voice().isActive());
        reading.released = live.get (sourceLfo1);
        return reading;
    };

    // One sample per block: every chunk is a single sample, which always reports.
    const auto reference = readLfo (1, true);
    EXPECT_GT (std::abs (reference.held), 0.1f);
    EXPECT_GT (std::abs (reference.released), 0.1f);
    EXPECT_NE (reference.held, reference.released) << "the LFO ran on through the release";
    for (const bool routed : { true, false })
        for (const int blockSize : { 1, 64, 333, 512 })
        {
            const auto reading = readLfo (blockSize, routed);
            EXPECT_EQ (reading.held, reference.held) << "blocks of " << blockSize << (routed ? ", routed" : ", unrouted");
            EXPECT_EQ (reading.released, reference.released) << "blocks of " << blockSize << (routed ? ", routed" : ", unrouted");
        }
}

TEST (VoiceModulation, SmoothRandomAndBeatPhaseMove)
{
    // Smooth random on pitch wanders; beat phase follows the osc 2 detune difference.
    VoiceRig rig;
    rig.route (2, sourceSmoothRandom, pitchDestination, 0.05f, 2); // bidir: +-2.4 semitones
    rig.set ("osc2DetuneHz", 5.0f);
    rig.set ("detuneMode", 1.0f);
    rig.set ("stereoWidth", 0.5f); // the right osc 2 stays on f0: A - B = 5 Hz
    rig.route (3, sourceBeatPhase, destOsc1Fine, 0.0001f);
    rig.engine().noteOn (45, 1.0f, false);

    std::vector<float> randomValues, beatValues;
    for (int block = 0; block < 200; ++block)
    {
        rig.renderVoiceSamples (240);
        randomValues.push_back (rig.engine().getLiveModulationValues()->get (sourceSmoothRandom));
        beatValues.push_back (rig.engine().getLiveModulationValues()->get (sourceBeatPhase));
    }
    const auto [minRandom, maxRandom] = std::minmax_element (randomValues.begin(), randomValues.end());
    EXPECT_GT (*maxRandom - *minRandom, 0.2f) << "a second of smooth random moves";
    for (size_t i = 1; i < randomValues.size(); ++i)
        EXPECT_LT (std::abs (randomValues[i] - randomValues[i - 1]), 0.2f) << "and moves smoothly";

    // 5 Hz beat sampled every 5 ms: sin(2 pi 5 t) at t = 5 ms steps.
    int signChanges = 0;
    for (size_t i = 1; i < beatValues.size(); ++i)
        signChanges += (beatValues[i] >= 0.0f) != (beatValues[i - 1] >= 0.0f);
    EXPECT_NEAR (signChanges, 10, 1) << "one second of a 5 Hz beat crosses zero ten times";
}

// With the mod wheel as the source (mode "up"): no effect at wheel 0, the full routed amount
// at wheel 1. Each row measures the effect the destination table promises.
TEST (VoiceModulation, DestinationTable)
{
    enum Measure { pitch, level, brightness };
    struct Row
    {
        const char* name;
        int destination;
        float depth;
        Measure measure;
        double expected, tolerance;
        std::function<void (VoiceRig&)> setUp;
    };
    const auto none = [] (VoiceRig&) {};
    const auto osc2Only = [] (VoiceRig& r) { r.set ("osc1Level", -90.0f); r.set ("osc2Level", 0.0f); };
    const auto subOnly = [] (VoiceRig& r) { r.set ("osc1Level", -90.0f); r.set ("subLevel", -12.0f); };
    const auto bright = [] (VoiceRig& r) { r.set ("osc1DcwDepth", 1.0f); r.set ("osc1DcwSustain", 1.0f); r.set ("filterCutoff", 4000.0f); };
    const Row rows[] = {
        { "pitch", destPitch, 0.25f, pitch, 12.0, 0.01, none },
        { "pitch down", destPitch, -0.125f, pitch, -6.0, 0.01, none },
        { "osc1 semi", destOsc1Semitone, 1.0f / 12.0f, pitch, 1.0, 0.01, none },
        { "osc1 fine", destOsc1Fine, 1.0f, pitch, 0.5, 0.01, none },
        { "osc2 semi", destOsc2Semitone, -0.5f, pitch, -6.0, 0.01, osc2Only },
        { "osc2 detune", destOsc2Detune, 1.0f, pitch, 1.0, 0.01, osc2Only },
        { "osc1 level", destOsc1Level, -0.1f, level, -6.0, 0.1, none },
        { "osc2 level", destOsc2Level, 0.2f, level, 12.0, 0.1, osc2Only },
        { "sub level", destSubLevel, 0.1f, level, 6.0, 0.1, subOnly },
        { "output", destOutput, -0.25f, level, -6.0, 0.1, none },
        { "output boost", destOutput, 0.5f, level, 12.0, 0.1, none },
        { "cutoff", destCutoff, -0.75f, brightness, -1.0, 0.0, bright },
        { "drive", destDrive, 1.0f, brightness, 1.0, 0.0, none },
        { "osc1 dcw", destOsc1Dcw, 1.0f, brightness, 1.0, 0.0, [] (VoiceRig& r) { r.set ("osc1DcwSustain", 1.0f); } },
        { "macro 2 (nothing)", destMacro1 + 1, 1.0f, level, 0.0, 0.01, none },
    };

    for (const auto& row : rows)
    {
        double measured[2] {};
        for (int wheel = 0; wheel < 2; ++wheel)
        {
            VoiceRig rig;
            rig.set ("character", 0.0f);
            row.setUp (rig);
            rig.route (2, sourceModWheel, row.destination, row.depth);
            rig.engine().setModWheel (static_cast<float> (wheel));
            rig.engine().noteOn (45, 1.0f, false);
            const auto steady = slice (rig.renderVoice (0.6).mono(), 0.2, 0.6, rig.sampleRate);
            switch (row.measure)
            {
                case pitch: measured[wheel] = semitonesBetween (zeroCrossingHz (steady, rig.sampleRate), 110.0); break;
                case level: measured[wheel] = rmsDb (steady); break;
                case brightness: measured[wheel] = spectralCentroidHz (steady, rig.sampleRate); break;
            }
        }

        if (row.measure == brightness)
        {
            // +1: the centroid must rise by a fifth at least; -1: fall by a seventh.
            if (row.expected > 0.0)
                EXPECT_GT (measured[1], 1.2 * measured[0]) << row.name;
            else
                EXPECT_LT (measured[1], 0.85 * measured[0]) << row.name;
        }
        else
        {
            EXPECT_NEAR (measured[1] - measured[0], row.expected, row.tolerance) << row.name;
        }
    }
}

// "abs" sets the destination outright from the source value, whatever the depth.
TEST (VoiceModulation, AbsoluteModeSetsTheCutoff)
{
    VoiceRig rig;
    rig.route (2, sourceVelocity, destCutoff, 0.1f, 3);
    rig.engine().noteOn (45, 0.5f, false);
    rig.renderVoiceSamples (64);
    EXPECT_NEAR (rig.voice().getFilter (0, 0).getCutoff(), std::sqrt (20.0f * 20000.0f), 1.0f);
}

// The processor's default macro routes act on the voice; a macro aimed at a macro changes
// nothing and cannot run away: the values stay what the processor latched.
TEST (VoiceModulation, MacrosDriveTheirDefaultTargetsAndNeverFeedThemselves)
{
    VoiceRig rig;
    const auto& weight = rig.voice().getMatrix().getMacroRoute (2);
    ASSERT_GE (weight.numActiveTargets, 1);
    EXPECT_EQ (weight.targets[0].destination, destCutoff);
    EXPECT_FLOAT_EQ (weight.targets[0].depth, -0.4f);

    const auto render = [] (bool selfRoutes) {
        VoiceRig r;
        r.set ("osc1DcwDepth", 1.0f);
        r.set ("osc1DcwSustain", 1.0f);
        if (selfRoutes)
        {
            for (int m = 1; m <= 4; ++m)
            {
                r.set ("macro" + juce::String (m) + "Target5Dest", static_cast<float> (destMacro1 + m - 1));
                r.set ("macro" + juce::String (m) + "Target5Depth", 1.0f);
                r.set ("macro" + juce::String (m) + "Target6Dest", static_cast<float> (destMacro1 + (m % 4)));
                r.set ("macro" + juce::String (m) + "Target6Depth", -1.0f);
            }
            r.route (4, sourceMacro2, destMacro1, 1.0f);
        }
        r.processor.setMacroValue (2, 0.8f, 1);
        r.processor.setMacroValue (1, 0.3f, 1);
        r.engine().noteOn (45, 1.0f, false);
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, r.blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < 100; ++block)
        {
            buffer.clear();
            r.processor.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + r.blockSize);
            EXPECT_FLOAT_EQ (r.processor.getMacroValue (2), 0.8f);
            EXPECT_FLOAT_EQ (r.processor.getMacroValue (1), 0.3f);
        }
        return out;
    };

    const auto plain = render (false);
    const auto self = render (true);
    ASSERT_EQ (plain.size(), self.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ (plain[i], self[i]) << i;

    // WEIGHT at 0.8 pulls the cutoff down 0.4 x 0.8 x 48 semitones from 20 kHz.
    rig.processor.setMacroValue (2, 0.8f, 1);
    rig.engine().noteOn (45, 1.0f, false);
    rig.renderVoiceSamples (64);
    EXPECT_NEAR (rig.voice().getFilter (0, 0).getCutoff(), 20000.0f * std::exp2 (-0.4f * 0.8f * 4.0f), 1.0f);
}
