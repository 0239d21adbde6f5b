// A resting chunk's agreeing pairs run after its lean loop rather than inside it. Nothing in such
// a pair feeds back into the loop, and everything it takes is known once the loop has worked out
// each sample's ladder coefficients (and the sources' mix, where it was not worked out ahead): so the DC blocker, the ladder and the drive run over the
// whole chunk in one tight loop with their states in registers, and the processor overlaps one
// stage's chain with the next (inside the loop, each sample's states went to memory and back).
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

namespace quarlow::dsp
{
bool Voice::pairsCanFollowLoop (int numSamples) noexcept
{
    // With the pair's tests ruled out for the loop, the sides agree to its end.
    if (numSamples < 2 || flags.subSampleForm != VoiceChunkFlags::SubSampleForm::deferred || ! flags.pairTestsHeld
        || ! flags.agreeingPairsHeld || ! flags.sidesLockstep || multibandOn || drivePosition.remaining >= 1 || ! restingDriveStands)
        return false;
    auto& set = currentSet();
    const auto& drive = set.drives[left];
    // A drive steady at the chunk's start stays so (its mode and gain stand in the lean loop),
    // and so does the make-up gain taken from its mode.
    return set.filters[left].runsSteadyLadder() && (drive.isSteadyBypass() || drive.isSteadySoft())
           && OnePoleHighPass::Run::canRun (preFilterDcBlockers[left])
           && (! autoMakeup || drive.getMode() == caches.makeupMode);
}

// renderAgreeingPair's deferred form with filterAndDrive for one side, sub-sample by
// sub-sample: the same operations on the same values, in the same order for each state.
template <int position, bool softDrive>
QUARLOW_ENGINE_CLONES void Voice::runAgreeingPairs (int numSamples, float* upLeft, float* upRight) noexcept
{
    const auto& c = controls;
    const float noiseTerm = -0.0f * c.preNoiseGain;
    const float fedTerm = c.feedbackGain;
    const float driveShare = c.subSend;
    const float af = c.filterAmount, mix = c.driveMix, g = c.driveOutputGain;

    auto& set = currentSet();
    VoiceFilter& filter = set.filters[left];
    DriveShaper& drive = set.drives[left];
    auto states = filter.getLadderStates();
    OnePoleHighPass::Run dc (preFilterDcBlockers[left]);
    const float* const mixes = mixAheadValues.data();
    const float* const subValues = subsAheadValues.data();
    const VoiceFilter::LadderCoefficients* const coefficients = ladderCoefficientsAhead.data();

    float u = 0.0f, driveInput = 0.0f;
    for (int i = 1; i < numSamples; ++i)
    {
        const auto ladder = coefficients[i];
        for (int k = 0; k < 2; ++k)
        {
            const int j = 2 * i + k;
            const float x = dc.process (mixes[j] + noiseTerm);
            u = fedTerm + driveShare * subValues[j] + x;
            float out;
            if constexpr (position == 1) // post filter
            {
                float y = VoiceFilter::ladderStep (states, ladder.cascade, ladder.k, u);
                y = (y - u) * af + u;
                const float z = softDrive ? drive.processSteadySoft (y) : y;
                out = (z * g - y) * mix + y;
                driveInput = y;
            }
            else
            {
                float z = softDrive ? drive.processSteadySoft (u) : u;
                z = (z * g - u) * mix + u;
                const float y = VoiceFilter::ladderStep (states, ladder.cascade, ladder.k, z);
                out = (y - z) * af + z;
                driveInput = u;
            }
            upLeft[j] = out;
            upRight[j] = out;
        }
    }

    filter.setLadderStates (states);
    dc.storeTo (preFilterDcBlockers[left]);
    if (! softDrive) // a passing drive keeps only its last input, as the pairs' calls leave it
        drive.processInline (driveInput);
    characterInputs[0][left] = mixes[2 * numSamples - 1];
    characterInputs[1][left] = u;
    renderedSubSamples = 2 * numSamples;
}

QUARLOW_ENGINE_CLONES void Voice::renderAgreeingPairsAfterLoop (int numSamples, float* upLeft, float* upRight) noexcept
{
    const bool soft = currentSet().drives[left].isSteadySoft();
    if (drivePosition.current == 1)
        soft ? runAgreeingPairs<1, true> (numSamples, upLeft, upRight) : runAgreeingPairs<1, false> (numSamples, upLeft, upRight);
    else
        soft ? runAgreeingPairs<0, true> (numSamples, upLeft, upRight) : runAgreeingPairs<0, false> (numSamples, upLeft, upRight);
}
} // namespace quarlow::dsp
