// The oscillators' DCW envelopes, released with a sustain of 0, keep falling from where they
// stand when the release time moves under them: the timbre carries on instead of dropping to a
// plain cosine at once.
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

using namespace quarlow::test;

namespace
{
// The root-mean-square of a - b over that of b, from one time to another.
double relativeDifference (const std::vector<float>& a, const std::vector<float>& b, double from, double to, double rate)
{
    const auto x = slice (a, from, to, rate), y = slice (b, from, to, rate);
    std::vector<float> difference (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        difference[i] = x[i] - y[i];
    return rms (difference) / std::max (rms (y), 1.0e-12);
}
} // namespace

TEST (VoiceDcwRelease, MovingTheReleaseDuringTheReleaseKeepsTheTimbre)
{
    struct Row
    {
        const char* name;
        const char* prefix; // the DCW parameters the oscillator's envelope takes
        const char* heard;  // the oscillator level that is up; the other one is off
        const char* silent;
        float from, to;     // release times, seconds
    };
    const Row rows[] = {
        { "osc 1, a hair longer", "osc1Dcw", "osc1Level", "osc2Level", 1.0f, 1.01f },
        { "osc 1, much shorter", "osc1Dcw", "osc1Level", "osc2Level", 1.0f, 0.6f },
        { "osc 2, a hair longer", "osc2Dcw", "osc2Level", "osc1Level", 1.0f, 1.01f },
    };
    constexpr double noteOff = 0.1, moved = 0.3;
    for (const auto& row : rows)
    {
        const auto render = [&row] (bool moveTheRelease)
        {
            VoiceRig rig;
            rig.set ("character", 0.0f);
            rig.set (row.heard, 0.0f);
            rig.set (row.silent, -90.0f);
            rig.set ("osc1Wave", 0.0f);
            rig.set ("osc2Wave", 0.0f);
            const juce::String prefix (row.prefix);
            rig.set (prefix + "Depth", 1.0f);
            rig.set (prefix + "Attack", 0.001f);
            rig.set (prefix + "Decay", 2.0f);
            rig.set (prefix + "Sustain", 0.0f);
            rig.set (prefix + "Release", row.from);
            rig.set ("ampAttack", 0.001f);
            rig.set ("ampSustain", 1.0f);
            rig.set ("ampRelease", 4.0f); // the note stays loud through the DCW release
            rig.engine().noteOn (45, 0.9f, false);
            auto out = rig.renderVoice (noteOff).mono();
            rig.engine().noteOff(); // during the decay, the DCW level near 0.95
            auto more = rig.renderVoice (moved - noteOff).mono();
            out.insert (out.end(), more.begin(), more.end());
            if (moveTheRelease)
                rig.set (prefix + "Release", row.to);
            more = rig.renderVoice (0.1).mono();
            out.insert (out.end(), more.begin(), more.end());
            return out;
        };
        const auto moving = render (true), standing = render (false);

        // Over the 20 ms after the move only the release's pace differs: at most a few
        // hundredths of the DCW level, where a snap to 0 changes the whole waveform.
        const double difference = relativeDifference (moving, standing, moved, moved + 0.02, 48000.0);
        EXPECT_LT (difference, 0.05) << row.name;
        // Before it the two are the same note.
        EXPECT_LT (relativeDifference (moving, standing, noteOff, moved - 0.01, 48000.0), 1.0e-6) << row.name;
    }
}
