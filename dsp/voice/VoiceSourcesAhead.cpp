// The heard oscillators of a resting chunk, rendered ahead of its control loop.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include "dsp/maths/SameBits.h"

namespace quarlow::dsp
{
// In the resting form nothing the oscillators take moves within the loop but their frequencies,
// which renderRestingPitches has worked out by now, and their DCW levels, rendered ahead too.
// Out of sync nothing reads an oscillator's state before the chunk ends, and one in lockstep only
// where its pair leaves lockstep: an oscillator whose lockstep holds all chunk can run its pairs
// from sample 1 to the end in one go, leaving the state the loop's pairs would.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void Voice::renderSourcesAhead (int numSamples) noexcept
{
    sourceAhead = {};
    sourcesAhead = false;
    const int count = numSamples - 1;
    if (count < 1)
        return;
    for (const auto& osc : oscillators)
        if (osc.syncEnabled)
            return;
    const bool heard1 = controls.osc1Gain != 0.0f, heard2 = controls.osc2Gain != 0.0f;

    // Osc 2's pair leaves lockstep at the first sample whose two frequencies differ.
    bool osc2Holds = true;
    if (heard2 && flags.osc2Lockstep)
    {
        if (restingPitchesStand)
            osc2Holds = sameBits (oscillators[osc2Left].frequency, oscillators[osc2Right].frequency);
        else
            for (int i = 1; i < numSamples && osc2Holds; ++i)
                osc2Holds = sameBits (restingPitches[1][(std::size_t) i], restingPitches[2][(std::size_t) i]);
    }

    const auto ahead = [&] (int index, bool heard, const std::vector<float>& frequencies) noexcept QUARLOW_INLINE_LAMBDA
    {
        if (! heard)
            return;
        const auto at = (std::size_t) index;
        catchUpSkipped (index);
        const float* levels = pairDcwLevels[index < osc2Left ? 0 : 1].data() + 2;
        sourceAhead[at] = oscillators[at].renderSawPairs (restingPitchesStand ? nullptr : frequencies.data() + 1, levels, count,
                                                          aheadSources[at].data() + 2);
        sourcesAhead = sourcesAhead || sourceAhead[at];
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
