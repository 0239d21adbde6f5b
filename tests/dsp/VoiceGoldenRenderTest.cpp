// Reference notes, pinned by what a listener hears (level, pitch, brightness) rather than by
// bytes, so that the voice's sound cannot drift unnoticed. The figures were measured when the
// voice was built; a change beyond the tolerances is a change in the sound.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>
#include <functional>

using namespace quarlow::test;

namespace
{
struct Reference
{
    const char* name;
    std::function<void (VoiceRig&)> patch;
    int note;
    double rmsDb, fundamentalHz, centroidHz;
};

void plainInit (VoiceRig& r) { r.set ("character", 0.0f); }

// A bass patch of the kind the synth is for: a distorted saw, a detuned square and the sine
// sub an octave down, through a resonant ladder opened by its envelope, soft drive with
// make-up, character and a light chorus.
void typicalBass (VoiceRig& r)
{
    r.set ("character", 0.35f);
    r.set ("osc1Wave", 0.0f);
    r.set ("osc1DcwDepth", 0.7f);
    r.set ("osc2Wave", 1.0f);
    r.set ("osc2Level", -6.0f);
    r.set ("osc2Detune", 7.0f);
    r.set ("osc2DcwDepth", 0.5f);
    r.set ("subLevel", -10.0f);
    r.set ("filterCutoff", 300.0f);
    r.set ("filterReso", 0.35f);
    r.set ("filterEnvAmount", 30.0f);
    r.set ("filterDecay", 0.25f);
    r.set ("filterSustain", 0.2f);
    r.set ("drive", 8.0f);
    r.set ("driveAutoMakeup", 1.0f);
    r.set ("modFxEnable", 1.0f);
    r.set ("modFxMix", 0.3f);
}
} // namespace

TEST (VoiceGoldenRender, ReferenceNotesKeepTheirSound)
{
    const Reference references[] = {
        { "init", plainInit, 45, -3.536, 110.0, 110.0 },
        { "typical bass", typicalBass, 40, -11.67, 41.203, 116.9 }, // the sub is the lowest partial
    };

    for (const auto& ref : references)
    {
        VoiceRig rig;
        ref.patch (rig);
        rig.engine().noteOn (ref.note, 0.9f, false);
        const auto out = rig.renderVoice (3.0).mono();

        const double level = rmsDb (slice (out, 0.05, 0.55, rig.sampleRate));
        const double centroid = spectralCentroidHz (slice (out, 0.05, 0.3, rig.sampleRate), rig.sampleRate);
        const double pitch = lowestPartialHz (slice (out, 0.2, 3.0, rig.sampleRate), rig.sampleRate);
        EXPECT_NEAR (level, ref.rmsDb, 0.5) << ref.name;
        EXPECT_NEAR (pitch, ref.fundamentalHz, ref.fundamentalHz * 0.002) << ref.name;
        EXPECT_NEAR (centroid, ref.centroidHz, ref.centroidHz * 0.08) << ref.name;
        EXPECT_TRUE (allFiniteAndNormal (out)) << ref.name;
    }
}
