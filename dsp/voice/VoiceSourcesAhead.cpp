// The oscillators of a resting chunk, rendered (or queued to be skipped) ahead of its control loop.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include "dsp/maths/SameBits.h"

#include <algorithm>
#include <cstring>

namespace quarlow::dsp
{
// In the resting form nothing the oscillators take moves within the loop but their frequencies,
// which renderRestingPitches has worked out by now, and their DCW levels, rendered ahead too.
// Out of sync nothing reads an oscillator's state before the chunk ends, and one in lockstep only
// where its pair leaves lockstep: an oscillator whose lockstep holds all chunk can run its pairs
// from sample 1 to the end in one go, leaving the state the loop's pairs would. A silent one
// has its pairs queued for the run that steps it on (skipLater) in one go.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void Voice::renderSourcesAhead (int numSamples) noexcept
{
    sourceAhead = {};
    const int count = numSamples - 1;
    if (count < 1)
        return;
    for (const auto& osc : oscillators)
        if (osc.syncEnabled)
            return;
    const bool heard1 = controls.osc1Gain != 0.0f, heard2 = controls.osc2Gain != 0.0f;

    // Osc 2's pair leaves lockstep at the first sample whose two frequencies differ (and its
    // right member takes the left one's state there).
    bool osc2Holds = true;
    if (flags.osc2Lockstep)
    {
        if (restingPitchesStand)
            osc2Holds = sameBits (oscillators[osc2Left].frequency, oscillators[osc2Right].frequency);
        else // sameBits of every pair of frequencies
            osc2Holds = std::memcmp (restingPitches[1].data() + 1, restingPitches[2].data() + 1, sizeof (float) * (std::size_t) count) == 0;
    }

    const auto ahead = [&] (int index, bool heard, const std::vector<float>& frequencies) noexcept QUARLOW_INLINE_LAMBDA
    {
        const auto at = (std::size_t) index;
        const float* levels = pairDcwLevels[index < osc2Left ? 0 : 1].data() + 2;
        if (! heard)
        {
            // The pairs skipLater would queue, queued at once: their frequencies, and the depth
            // and last level (both stand all chunk).
            auto& osc = oscillators[at];
            float* queue = skippedFrequencies[at].data() + skippedPairs[at];
            if (restingPitchesStand)
                std::fill_n (queue, count, osc.frequency);
            else
                std::copy_n (frequencies.data() + 1, count, queue);
            skippedPairs[at] += count;
            skippedDepths[at] = osc.dcwDepth;
            skippedDcwLevels[at] = levels[2 * count - 1];
            // The values the loop takes: a silent source's zeros.
            std::fill_n (aheadSources[at].data() + 2, 2 * count, 0.0f);
            sourceAhead[at] = true;
            sourceForm = sourcesAhead;
            return;
        }
        catchUpSkipped (index);
        sourceAhead[at] = oscillators[at].renderPlainPairs (restingPitchesStand ? nullptr : frequencies.data() + 1, levels, count,
                                                            aheadSources[at].data() + 2);
        if (sourceAhead[at])
            sourceForm = sourcesAhead;
    };
    ahead (osc1Left, heard1, restingPitches[0]);
    if (! flags.osc1Lockstep)
        ahead (osc1Right, heard1, restingPitches[0]);
    if (osc2Holds)
    {
        ahead (osc2Left, heard2, restingPitches[1]);
        if (! flags.osc2Lockstep)
            ahead (osc2Right, heard2, restingPitches[2]);
    }
}
} // namespace quarlow::dsp
