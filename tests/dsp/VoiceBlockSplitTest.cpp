// The voice sounds the same however the host splits its blocks: the work it saves across a
// chunk (a source pair rendered once while its two sides agree, held modulation routes, skipped
// repeats of settings) must give exactly the samples that rendering one sample at a time gives.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>
#include <functional>
#include <utility>

using namespace quarlow::test;

namespace
{
struct SplitCase
{
    const char* name;
    std::function<void (VoiceRig&)> patch;  // before the note
    std::function<void (VoiceRig&)> change; // a third of the way in, on a block boundary of both rigs
};

// How many samples differ between two renders of the same length (on either side), and the
// first of them (-1 when none does).
std::pair<int, int> differences (const StereoSignal& a, const StereoSignal& b)
{
    int differing = 0, first = -1;
    for (size_t i = 0; i < a.left.size(); ++i)
    {
        const bool same = a.left[i] == b.left[i] && a.right[i] == b.right[i];
        differing += ! same;
        if (! same && first < 0)
            first = static_cast<int> (i);
    }
    return { differing, first };
}

StereoSignal render (const SplitCase& c, int blockSize)
{
    VoiceRig rig (48000.0, blockSize);
    c.patch (rig);
    rig.engine().noteOn (40, 0.8f, false);
    constexpr int firstPart = 19 * 256, secondPart = 38 * 256;
    auto out = rig.renderVoiceSamples (firstPart);
    c.change (rig);
    const auto rest = rig.renderVoiceSamples (secondPart);
    out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
    out.right.insert (out.right.end(), rest.right.begin(), rest.right.end());
    return out;
}
} // namespace

TEST (VoiceBlockSplit, BlockSizeChangesNoSample)
{
    const SplitCase cases[] = {
        { "osc 2 pair spreads apart mid-block",
          [] (VoiceRig& r) { r.set ("osc2Level", 0.0f); r.set ("osc2Detune", 12.0f); },
          [] (VoiceRig& r) { r.set ("reeseSpread", 0.4f); } },
        { "synced osc 1, its partners spreading apart",
          [] (VoiceRig& r) { r.set ("osc1Wave", 5.0f); r.set ("syncOsc1", 1.0f); r.set ("osc2Detune", 30.0f); },
          [] (VoiceRig& r) { r.set ("reeseSpread", 0.3f); } },
        { "synced osc 2 under a spreading pair",
          [] (VoiceRig& r) { r.set ("syncOsc2", 1.0f); r.set ("osc2Level", -3.0f); r.set ("osc2Semitone", 7.0f); },
          [] (VoiceRig& r) { r.set ("stereoWidth", 0.5f); } },
        { "sub and both oscillators, detuned in hertz",
          [] (VoiceRig& r) { r.set ("subLevel", -6.0f); r.set ("osc2Level", -6.0f); r.set ("detuneMode", 1.0f); r.set ("osc2DetuneHz", 3.0f); },
          [] (VoiceRig& r) { r.set ("reeseSpread", 1.0f); } },
        { "phaser whose stereo spread opens mid-block",
          [] (VoiceRig& r) { r.set ("filterModel", 3.0f); r.set ("filterReso", 0.5f); r.set ("character", 0.3f); },
          [] (VoiceRig& r) { r.set ("phaseStereo", 0.5f); } },
        { "character, drive and a chorus after them",
          [] (VoiceRig& r) { r.set ("character", 0.6f); r.set ("modFxEnable", 1.0f); r.set ("modFxMix", 0.5f); },
          [] (VoiceRig& r) { r.set ("drive", 9.0f); } },
        { "noise joins the sources mid-block",
          [] (VoiceRig& r) { r.set ("drive", 4.0f); r.set ("mbdEnable", 1.0f); r.set ("mbdMidAmount", 8.0f); },
          [] (VoiceRig& r) { r.set ("noiseLevel", -20.0f); } },
        { "multiband drive while the sides part and its bands move",
          [] (VoiceRig& r) { r.set ("drive", 6.0f); r.set ("mbdEnable", 1.0f); r.set ("mbdLowAmount", 4.0f); r.set ("mbdMidAmount", 8.0f); },
          [] (VoiceRig& r) { r.set ("phaseStereo", 0.5f); r.set ("mbdHighAmount", 10.0f); r.set ("mbdLowCross", 300.0f); } },
        { "multiband bands following a drive mode that changes",
          [] (VoiceRig& r) { r.set ("drive", 6.0f); r.set ("mbdEnable", 1.0f); r.set ("mbdMidAmount", 8.0f); r.set ("mbdMix", 0.6f); },
          [] (VoiceRig& r) { r.set ("driveMode", 2.0f); r.set ("feedbackAmount", 0.3f); } },
        { "feedback joins mid-block",
          [] (VoiceRig& r) { r.set ("filterReso", 0.3f); },
          [] (VoiceRig& r) { r.set ("feedbackAmount", 0.5f); } },
        { "a moving route joins a held one",
          [] (VoiceRig& r) { r.route (2, 2, 1, 0.3f); r.set ("lfo1Depth", 1.0f); },
          [] (VoiceRig& r) { r.route (3, 5, 1, 0.2f); } },
    };

    for (const auto& c : cases)
    {
        const auto whole = render (c, 256);
        const auto single = render (c, 1);
        ASSERT_EQ (whole.left.size(), single.left.size());
        const auto [differing, first] = differences (whole, single);
        EXPECT_EQ (differing, 0) << c.name << ": first at sample " << first;
        EXPECT_GT (peak (whole.right), 0.01f) << c.name << ": sounding";
    }
}

// What a voice carries through a pause (a free-running LFO, free oscillator phases, drift, noise,
// an effect's tail) must not depend on where the host's blocks ended while the last note died away:
// the next note sounds the same for every block size.
TEST (VoiceBlockSplit, APauseLeavesTheNextNoteUnchangedByTheBlockSize)
{
    const std::pair<const char*, std::function<void (VoiceRig&)>> cases[] = {
        { "free LFO on the cutoff", [] (VoiceRig& r) { r.set ("lfo1Depth", 1.0f); r.set ("lfo1Rate", 3.0f); r.route (1, 5, 1, 0.6f); } },
        { "free oscillator phases and drift", [] (VoiceRig& r) { r.set ("phaseMode", 0.0f); r.set ("oscDrift", 0.5f); r.set ("osc2Level", -6.0f); r.set ("osc2Detune", 9.0f); } },
        { "noise through the filter", [] (VoiceRig& r) { r.set ("noiseLevel", -12.0f); r.set ("filterReso", 0.4f); } },
        { "a chorus tail running on after the note", [] (VoiceRig& r) { r.set ("modFxEnable", 1.0f); r.set ("modFxMix", 0.6f); r.set ("modFxFeedback", 0.7f); } },
    };

    // The rig renders exactly the samples asked for, so the notes start and end on the same
    // sample for every block size; the release ends somewhere inside a block.
    const auto render = [] (const std::function<void (VoiceRig&)>& patch, int blockSize)
    {
        VoiceRig rig (48000.0, blockSize);
        patch (rig);
        rig.set ("ampRelease", 0.0371f);
        rig.engine().noteOn (36, 0.9f, false);
        rig.renderVoiceSamples (40 * 256);
        rig.engine().noteOff();
        rig.renderVoiceSamples (150 * 256);
        rig.engine().noteOn (43, 0.9f, false);
        return rig.renderVoiceSamples (40 * 256);
    };

    for (const auto& [name, patch] : cases)
    {
        const auto reference = render (patch, 1);
        EXPECT_GT (peak (reference.left), 0.01f) << name << ": sounding";
        for (const int blockSize : { 256, 100 })
        {
            const auto [differing, first] = differences (reference, render (patch, blockSize));
            EXPECT_EQ (differing, 0) << name << ", blocks of " << blockSize << ": first at sample " << first;
        }
    }
}
