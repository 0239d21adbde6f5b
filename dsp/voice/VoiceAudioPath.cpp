// The oversampled audio path (two sub-samples per host-rate sample) and the host-rate post
// stage that adds the voice into the output.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include "dsp/maths/SineLanes.h"
#include "dsp/maths/SameBits.h"
#include "FeedbackLimit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
using S = VoiceSmoothers;
} // namespace

// Inline: as a call, the side chain's values went to the stack and back around it on every
// sub-sample.
template <std::size_t numSides, bool foldPairs, bool drivePasses>
__attribute__ ((always_inline)) inline void Voice::filterAndDrive (FilterDriveSet& set, int position, const SideValues& u,
                                                                   SideValues& out) noexcept
{
    const float af = controls.filterAmount;
    const float mix = controls.driveMix;
    const float g = controls.driveOutputGain;
    SideValues y {}, z {};

    // Stage by stage across the sides: their chains are independent, so the processor can
    // overlap one side's divisions and table look-ups with the other's.
    // Both sides' filters in one go: side by side in lanes while they agree.
    const auto filterSides = [&set] (const SideValues& in, SideValues& filtered) noexcept QUARLOW_INLINE_LAMBDA
    {
        if constexpr (numSides == 2)
            VoiceFilter::processPairUnflushed (set.filters[left], set.filters[right], in[left], in[right], filtered[left], filtered[right]);
        else
            filtered[left] = set.filters[left].processUnflushed (in[left]);
    };

    // Both sides' drives: a fold steady on both at one gain runs them as the lanes of vectors
    // (one call instead of two out-of-line ones), each lane the scalar curve to the bit.
    DriveShaper& leftDrive = set.drives[left];
    DriveShaper& rightDrive = set.drives[right];
    const bool foldPair = foldPairs && numSides == 2 && leftDrive.isSteadyFold() && rightDrive.isSteadyFold()
                          && sameBits (leftDrive.getDriveGain(), rightDrive.getDriveGain());
    const auto driveFoldPair = [&leftDrive, &rightDrive] (const SideValues& in, SideValues& driven) noexcept QUARLOW_INLINE_LAMBDA
    {
        const auto [first, second] = DriveShaper::processSteadyFoldPairOutOfLine (leftDrive, rightDrive, in[left], in[right]);
        driven[left] = first;
        driven[right] = second;
    };

    if (position == 1) // post filter
    {
        filterSides (u, y);
        if (foldPair)
        {
            for (std::size_t i = 0; i < numSides; ++i)
                y[i] = (y[i] - u[i]) * af + u[i];
            driveFoldPair (y, z);
        }
        else
            for (std::size_t i = 0; i < numSides; ++i)
            {
                y[i] = (y[i] - u[i]) * af + u[i];
                z[i] = drivePasses ? y[i] : set.drives[i].processInline (y[i]);
            }
        for (std::size_t i = 0; i < numSides; ++i)
            out[i] = (z[i] * g - y[i]) * mix + y[i];
        return;
    }

    if (foldPair)
        driveFoldPair (u, z);
    else
        for (std::size_t i = 0; i < numSides; ++i)
            z[i] = drivePasses ? u[i] : set.drives[i].processInline (u[i]);
    for (std::size_t i = 0; i < numSides; ++i)
        z[i] = (z[i] * g - u[i]) * mix + u[i];
    filterSides (z, y);
    for (std::size_t i = 0; i < numSides; ++i)
        out[i] = (y[i] - z[i]) * af + z[i];
}

template <CharacterForm character, bool foldPairs>
QUARLOW_ENGINE_CLONES void Voice::renderSubSamplePair (float* upLeft, float* upRight, int hostIndex) noexcept
{
    // (Each pair's lockstep tests ran before it: Voice::takeLockstepTests.)

    // The sources of both sub-samples first: nothing they do depends on what follows them.
    SourcePair sources;
    renderSourcePair (sources, hostIndex);

    // Without a routing fade the shares hold over the pair, too.
    // (A chunk whose character stages wait has no fade.)
    constexpr bool shaped = character != CharacterForm::deferred;
    if (shaped && (subRouting.isFading() || feedbackPosition.isFading() || drivePosition.remaining >= 1))
    {
        for (int k = 0; k < 2; ++k)
            renderSideSample<false, shaped ? character : CharacterForm::checked, foldPairs> (upLeft, upRight, 2 * hostIndex + k, sources.mix[(std::size_t) k], sources.sub[(std::size_t) k]);
    }
    else if (! foldPairs && flags.sidesLockstep
             && (flags.agreeingPairsHeld || (flags.noiseSilent && controls.feedbackGain == 0.0f && sameBits (feedbackSignals[left], 0.0f))))
    {
        renderAgreeingPair<character, foldPairs> (upLeft, upRight, hostIndex, sources);
    }
    else
    {
        for (int k = 0; k < 2; ++k)
            renderSideSample<true, character, foldPairs> (upLeft, upRight, 2 * hostIndex + k, sources.mix[(std::size_t) k], sources.sub[(std::size_t) k]);
    }
}

// The common pair: the sides in lockstep, the shares steady, no noise heard and the feedback
// resting at zero. Nothing then runs from one stage back into an earlier one, so each stage
// takes both sub-samples in turn (its state stays in registers), and what only the feedback and
// the noise add is worked out once: the same operations on the same values as renderSides.
template <CharacterForm character, bool foldPairs>
__attribute__ ((always_inline)) inline void Voice::renderAgreeingPair (float* upLeft, float* upRight, int hostIndex, const SourcePair& sources) noexcept
{
    const auto& c = controls;
    // The terms renderSides adds: the silent noise (-0 times the gain) and the resting feedback
    // (a zero gain times +0 fed back times 1 - w, which is +0 or 1: the gain's own zero); either
    // may turn a -0 into +0, so they are added all the same.
    const float noiseTerm = -0.0f * c.preNoiseGain;
    const float fedTerm = c.feedbackGain;
    const float driveShare = c.subSend;
    const float postShare = 1.0f - c.subSend;

    std::array<float, 2> x {}, u {};
    for (std::size_t k = 0; k < 2; ++k)
    {
        const float m = sources.mix[k][left];
        if constexpr (character == CharacterForm::on)
            x[k] = characterStages[0][left].processOn (m);
        else if constexpr (character == CharacterForm::checked)
            x[k] = characterStages[0][left].process (m);
        else
            x[k] = m;
    }
    if constexpr (character == CharacterForm::deferred)
        characterInputs[0][left] = sources.mix[1][left];
    for (std::size_t k = 0; k < 2; ++k)
        x[k] = preFilterDcBlockers[left].process (x[k] + noiseTerm);
    for (std::size_t k = 0; k < 2; ++k)
        u[k] = fedTerm + driveShare * sources.sub[k][left] + x[k];
    if constexpr (character == CharacterForm::on)
        for (std::size_t k = 0; k < 2; ++k)
            u[k] = characterStages[1][left].processOn (u[k]);
    else if constexpr (character == CharacterForm::checked)
        for (std::size_t k = 0; k < 2; ++k)
            u[k] = characterStages[1][left].process (u[k]);
    else
        characterInputs[1][left] = u[1];

    // The feedback signal stays at +0: nothing to write back.
    const int index = 2 * hostIndex;
    if constexpr (character == CharacterForm::deferred)
    {
        // A drive passing its input only keeps the last one: the second sub-sample's call
        // leaves what both calls would. Both sub-samples go before their stores, which the
        // compiler cannot tell from the voice's state. (Only in this lean form: with the
        // character stages in the pair, it cost more than it saved.)
        auto& set = currentSet();
        const int position = drivePosition.current;
        std::array<SideValues, 2> out {};
        if (set.drives[left].isSteadyBypass())
            filterAndDrive<1, foldPairs, true> (set, position, { u[0], 0.0f }, out[0]);
        else
            filterAndDrive<1, foldPairs> (set, position, { u[0], 0.0f }, out[0]);
        filterAndDrive<1, foldPairs> (set, position, { u[1], 0.0f }, out[1]);
        for (std::size_t k = 0; k < 2; ++k)
        {
            const auto at = (std::size_t) index + k;
            upLeft[at] = out[k][left];
            upRight[at] = out[k][left];
            if (! flags.subsAhead) // else written ahead, the same products
            {
                postTermsLeft[at] = postShare * sources.sub[k][left];
                postTermsRight[at] = postShare * sources.sub[k][right];
            }
        }
    }
    else
    {
        for (std::size_t k = 0; k < 2; ++k)
        {
            SideValues out {};
            filterAndDrive<1, foldPairs> (currentSet(), drivePosition.current, { u[k], 0.0f }, out);
            const auto at = (std::size_t) index + k;
            upLeft[at] = out[left];
            upRight[at] = out[left];
            if (! flags.subsAhead) // else written ahead, the same products
            {
                postTermsLeft[at] = postShare * sources.sub[k][left];
                postTermsRight[at] = postShare * sources.sub[k][right];
            }
        }
    }
    renderedSubSamples = index + 2;
}

// Each oscillator in turn, a right member only while its pair is out of lockstep.
template <typename Source>
__attribute__ ((always_inline)) inline void Voice::eachSource (Source& source, bool heard1, bool heard2, std::array<float, 2>& o1L,
                                                               std::array<float, 2>& o1R, std::array<float, 2>& o2L,
                                                               std::array<float, 2>& o2R) const noexcept
{
    source (osc1Left, heard1, o1L);
    if (! flags.osc1Lockstep)
        source (osc1Right, heard1, o1R);
    source (osc2Left, heard2, o2L);
    if (! flags.osc2Lockstep)
        source (osc2Right, heard2, o2R);
}

// The no-sync form's sources of a resting chunk, those rendered ahead taken from where
// renderSourcesAhead put them; the others as that form steps them.
__attribute__ ((always_inline)) inline void Voice::takeSourcesAhead (int hostIndex, bool heard1, bool heard2, std::array<float, 2>& o1L,
                                                                     std::array<float, 2>& o1R, std::array<float, 2>& o2L,
                                                                     std::array<float, 2>& o2R) noexcept
{
    const auto source = [this, hostIndex] (int index, bool heard, std::array<float, 2>& values) noexcept QUARLOW_INLINE_LAMBDA
    {
        const auto at = (std::size_t) index;
        const float* levels = pairDcwLevels[index < osc2Left ? 0 : 1].data() + 2 * hostIndex;
        if (sourceAhead[at])
            std::memcpy (values.data(), aheadSources[at].data() + 2 * hostIndex, sizeof values);
        else if (heard)
        {
            catchUpSkipped (index);
            oscillators[at].renderPair (values, levels);
        }
        else if (flags.controlReuse)
            skipLater (index, levels[1]);
        else
            oscillators[at].skipPair (levels);
    };
    eachSource (source, heard1, heard2, o1L, o1R, o2L, o2R);
}

// The subs' pair; they get the same inputs always.
__attribute__ ((always_inline)) inline void Voice::takeSubPair (SourcePair& out, int hostIndex) noexcept
{
    const auto& c = controls;
    std::array<float, 2> subL {}, subR {};
    if (flags.subsAhead) // worked out ahead, times the gain; in lockstep
    {
        const float* const ahead = subsAheadValues.data() + 2 * hostIndex;
        subL = { ahead[0], ahead[1] };
        subR = subL;
    }
    else if (c.subGain != 0.0f)
    {
        const auto l = subs[left].nextPair();
        subL = { l.first, l.second };
        if (! flags.subLockstep)
        {
            const auto r = subs[right].nextPair();
            subR = { r.first, r.second };
        }
        for (std::size_t k = 0; k < 2; ++k)
        {
            subL[k] *= c.subGain;
            subR[k] = flags.subLockstep ? subL[k] : subR[k] * c.subGain;
        }
    }
    else
    {
        subs[left].skipPair();
        if (! flags.subLockstep)
            subs[right].skipPair();
    }

    for (std::size_t k = 0; k < 2; ++k)
        out.sub[k] = { subL[k], subR[k] };
}

// The sources' pair for pairs that run after the loop, where their mix or the sub was not worked
// out ahead: the left side's mix and sub where those worked out ahead go, and the sub's clean
// shares, as the pair takes them.
QUARLOW_ENGINE_CLONES void Voice::takeSourcePairAhead (int hostIndex) noexcept
{
    SourcePair sources;
    renderSourcePair (sources, hostIndex);
    const float postShare = 1.0f - controls.subSend;
    for (std::size_t k = 0; k < 2; ++k)
    {
        const auto at = (std::size_t) (2 * hostIndex) + k;
        if (! mixAhead)
            mixAheadValues[at] = sources.mix[k][left];
        if (! flags.subsAhead)
        {
            subsAheadValues[at] = sources.sub[k][left];
            postTermsLeft[at] = postShare * sources.sub[k][left];
            postTermsRight[at] = postShare * sources.sub[k][right];
        }
    }
}

__attribute__ ((always_inline)) inline void Voice::renderSourcePair (SourcePair& out, int hostIndex) noexcept
{
    const auto& c = controls;
    // The two sub-samples' DCW levels of each oscillator pair.
    const float* const levels1 = pairDcwLevels[0].data() + 2 * hostIndex;
    const float* const levels2 = pairDcwLevels[1].data() + 2 * hostIndex;

    // A source at zero gain contributes exactly nothing, so it only steps on (its phase, sync
    // and envelopes stay where they would be) without its waveform.
    std::array<float, 2> o1L {}, o1R {}, o2L {}, o2R {};
    const bool heard1 = c.osc1Gain != 0.0f, heard2 = c.osc2Gain != 0.0f;
    const int form = sourceForm;
    if (form == sourcesOneLeads)
    {
        const bool sync1 = oscillators[osc1Left].syncEnabled;
        // One listens, the other leads: the leader's pair goes first and hands the listener its
        // wraps as they stood before each of the listener's sub-samples. Osc 1 steps ahead of
        // osc 2 within a sub-sample, so it hears osc 2's wrap of the sub-sample before; osc 2
        // hears osc 1's of the same sub-sample. The right members follow while not in lockstep
        // (with sync on, the pairs are in lockstep together or not at all).
        using Wrap = PdOscillator::Wrap;
        const auto leader = [] (PdOscillator& osc, bool heard, std::array<float, 2>& values, Wrap& firstWrap, const float* levels) noexcept QUARLOW_INLINE_LAMBDA
        {
            if (heard)
                osc.renderPair (values, firstWrap, levels);
            else
                osc.skipPair (firstWrap, levels);
        };
        const auto listener = [] (PdOscillator& osc, bool heard, std::array<float, 2>& values, const std::array<Wrap, 2>& wraps,
                                  const float* levels) noexcept QUARLOW_INLINE_LAMBDA
        {
            if (heard)
                osc.renderSyncedPair (values, wraps, levels);
            else
                osc.skipSyncedPair (wraps, levels);
        };
        const auto side = [&] (PdOscillator& osc1, PdOscillator& osc2, std::array<float, 2>& o1, std::array<float, 2>& o2) noexcept QUARLOW_INLINE_LAMBDA
        {
            Wrap first;
            if (sync1)
            {
                const Wrap before = osc2.lastWrap();
                leader (osc2, heard2, o2, first, levels2);
                listener (osc1, heard1, o1, { before, first }, levels1);
            }
            else
            {
                leader (osc1, heard1, o1, first, levels1);
                listener (osc2, heard2, o2, { first, osc1.lastWrap() }, levels2);
            }
        };
        side (oscillators[osc1Left], oscillators[osc2Left], o1L, o2L);
        if (! flags.osc1Lockstep)
            side (oscillators[osc1Right], oscillators[osc2Right], o1R, o2R);
    }
    else if (form == sourcesBothSynced)
    {
        // Each listens to the other's wrap within the same sub-sample: one sub-sample at a time.
        const auto source = [] (PdOscillator& osc, bool heard, float& value, float level) noexcept QUARLOW_INLINE_LAMBDA
        {
            if (heard)
                value = osc.renderSample (level);
            else
                osc.skipSample (level);
        };
        for (std::size_t k = 0; k < 2; ++k)
        {
            source (oscillators[osc1Left], heard1, o1L[k], levels1[k]);
            if (! flags.osc1Lockstep)
                source (oscillators[osc1Right], heard1, o1R[k], levels1[k]);
            source (oscillators[osc2Left], heard2, o2L[k], levels2[k]);
            if (! flags.osc2Lockstep)
                source (oscillators[osc2Right], heard2, o2R[k], levels2[k]);
        }
    }
    else if (form == sourcesAhead)
    {
        if (mixAhead) // the whole mix was, too (renderMixAhead): the sides agree
        {
            takeSubPair (out, hostIndex);
            const float* const mix = mixAheadValues.data() + 2 * hostIndex;
            for (std::size_t k = 0; k < 2; ++k)
                out.mix[k][left] = mix[k];
            return;
        }
        takeSourcesAhead (hostIndex, heard1, heard2, o1L, o1R, o2L, o2R);
    }
    else
    {
        // Without sync nobody listens to a silent oscillator's wraps: it steps on later, in one run.
        const auto source = [this, levels1, levels2] (int index, bool heard, std::array<float, 2>& values) noexcept QUARLOW_INLINE_LAMBDA
        {
            const float* levels = index < osc2Left ? levels1 : levels2;
            if (heard)
            {
                catchUpSkipped (index);
                oscillators[(std::size_t) index].renderPair (values, levels);
            }
            else if (flags.controlReuse)
                skipLater (index, levels[1]);
            else
                oscillators[(std::size_t) index].skipPair (levels);
        };
        // With both heard, two oscillators at a time: their cosines share a vector.
        if (heard1 && heard2)
        {
            const auto two = [this] (int a, std::array<float, 2>& outA, const float* levelsA, int b, std::array<float, 2>& outB,
                                     const float* levelsB) noexcept QUARLOW_INLINE_LAMBDA
            {
                catchUpSkipped (a);
                catchUpSkipped (b);
                PdOscillator::renderTwoPairs (oscillators[(std::size_t) a], outA, levelsA, oscillators[(std::size_t) b], outB, levelsB);
            };
            if (flags.osc1Lockstep == flags.osc2Lockstep)
            {
                two (osc1Left, o1L, levels1, osc2Left, o2L, levels2);
                if (! flags.osc1Lockstep)
                    two (osc1Right, o1R, levels1, osc2Right, o2R, levels2);
            }
            else if (flags.osc1Lockstep)
            {
                two (osc2Left, o2L, levels2, osc2Right, o2R, levels2);
                source (osc1Left, true, o1L);
            }
            else
            {
                two (osc1Left, o1L, levels1, osc1Right, o1R, levels1);
                source (osc2Left, true, o2L);
            }
        }
        else
        {
            eachSource (source, heard1, heard2, o1L, o1R, o2L, o2R);
        }
    }
    takeSubPair (out, hostIndex);

    // While the sides agree only the left one's mix is heard: the right one is left unset.
    // Each mode in its own plain loop rather than both worked out and one picked per sample.
    const float g1 = c.osc1Gain, g2 = c.osc2Gain;
    const auto mixSide = [&out, g1, g2, ring = c.ringMode] (std::size_t side, const auto& o1, const auto& o2) noexcept QUARLOW_INLINE_LAMBDA
    {
        if (ring)
            for (std::size_t k = 0; k < 2; ++k)
                out.mix[k][side] = (g1 * o1[k]) * (g2 * o2[k]);
        else
            for (std::size_t k = 0; k < 2; ++k)
                out.mix[k][side] = g1 * o1[k] + g2 * o2[k];
    };
    mixSide (left, o1L, o2L);
    if (flags.sidesLockstep)
        return;
    if (flags.osc1Lockstep)
        o1R = o1L;
    if (flags.osc2Lockstep)
        o2R = o2L;
    mixSide (right, o1R, o2R);
}

template <bool steady, CharacterForm character, bool foldPairs>
inline void Voice::renderSideSample (float* upLeft, float* upRight, int index, const SideValues& mix, const SideValues& sub) noexcept
{
    const auto& c = controls;

    // The pre-filter noise share; its generators and high-passes run on both sides
    // always while noise is heard, so that they carry on unchanged whatever the sides do.
    float noiseL, noiseR;
    if (flags.noiseSilent)
    {
        noiseL = noiseR = -0.0f; // times a zero gain, added: leaves every value as it is
    }
    else if (flags.noiseInLanes)
    {
        const auto values = noiseLanes.next (WhiteNoiseLanes::pre);
        noiseL = values[0];
        noiseR = values[1];
    }
    else
    {
        noiseL = preNoiseHighPasses[left].process (noise[left].nextSample());
        noiseR = preNoiseHighPasses[right].process (noise[right].nextSample());
    }

    // Sub shares, faded while the sub routing changes.
    SideShares shares;
    shares.driveShare = c.subSend;
    float postShare = 1.0f - c.subSend;
    // Where the feedback re-enters: 0 before the drive, 1 after filter and drive.
    shares.w = static_cast<float> (feedbackPosition.current);
    if constexpr (! steady)
    {
        if (subRouting.isFading())
        {
            const float a = subRouting.angle();
            const float ca = std::cos (a), sa = std::sin (a);
            postShare = (1.0f - c.subSendOld) * ca + (1.0f - c.subSend) * sa;
            shares.driveShare = c.subSendOld * ca + c.subSend * sa;
            --subRouting.remaining;
        }

        if (feedbackPosition.isFading())
        {
            const float a = feedbackPosition.angle();
            shares.w = static_cast<float> (feedbackPosition.old) * std::cos (a) + static_cast<float> (feedbackPosition.current) * std::sin (a);
            if (feedbackPosition.remaining-- == 1)
                feedbackPosition.old = feedbackPosition.current;
        }

        // Both orders of filter and drive side by side while the drive position fades.
        shares.fading = drivePosition.remaining >= 1;
        if (shares.fading)
        {
            const float a = drivePosition.angle();
            shares.ca = std::cos (a);
            shares.sa = std::sin (a);
        }
    }

    SideValues out {};
    if (flags.sidesLockstep)
    {
        renderSides<1, character, foldPairs> ({ mix[left], 0.0f }, { noiseL, 0.0f }, { sub[left], 0.0f }, shares, out);
        out[right] = out[left];
    }
    else
    {
        renderSides<2, character, foldPairs> (mix, { noiseL, noiseR }, sub, shares, out);
    }
    const float outL = out[left], outR = out[right];

    if (! steady && shares.fading && drivePosition.remaining-- == 1)
    {
        exchangeSetsAndClearNext();
        drivePosition.old = drivePosition.current;
    }

    // Into the up-sampled block; the multiband drive and the clean sub share follow.
    upLeft[index] = outL;
    upRight[index] = outR;
    postTermsLeft[(std::size_t) index] = postShare * sub[left];
    postTermsRight[(std::size_t) index] = postShare * sub[right];
    renderedSubSamples = index + 1;
}

template <std::size_t numSides, CharacterForm character, bool foldPairs>
__attribute__ ((always_inline)) inline void Voice::renderSides (const SideValues& mix, const SideValues& noiseValue, const SideValues& sub, const SideShares& s,
                         SideValues& out) noexcept
{
    const auto& c = controls;
    SideValues x {}, u {};

    // Character stage 1, the noise share, the DC blocker. A stage switched off passes its input
    // and keeps only the last one, which it takes when the chunk ends or its state is read.
    if constexpr (character == CharacterForm::on)
        for (std::size_t i = 0; i < numSides; ++i)
            x[i] = characterStages[0][i].processOn (mix[i]);
    else if constexpr (character == CharacterForm::checked)
        for (std::size_t i = 0; i < numSides; ++i)
            x[i] = characterStages[0][i].process (mix[i]);
    else
        for (std::size_t i = 0; i < numSides; ++i)
            x[i] = characterInputs[0][i] = mix[i];
    for (std::size_t i = 0; i < numSides; ++i)
        x[i] = preFilterDcBlockers[i].process (x[i] + noiseValue[i] * c.preNoiseGain);

    // Input to filter and drive (the sides add the same terms in their own orders),
    // character stage 2.
    for (std::size_t i = 0; i < numSides; ++i)
    {
        const float fed = feedbackSignals[i];
        u[i] = i == left ? c.feedbackGain * fed * (1.0f - s.w) + s.driveShare * sub[i] + x[i]
                         : s.driveShare * sub[i] + x[i] + c.feedbackGain * fed * (1.0f - s.w);
    }
    if constexpr (character == CharacterForm::on)
        for (std::size_t i = 0; i < numSides; ++i)
            u[i] = characterStages[1][i].processOn (u[i]);
    else if constexpr (character == CharacterForm::checked)
        for (std::size_t i = 0; i < numSides; ++i)
            u[i] = characterStages[1][i].process (u[i]);
    else
        for (std::size_t i = 0; i < numSides; ++i)
            characterInputs[1][i] = u[i];

    // Filter and drive.
    if (s.fading)
    {
        SideValues outgoing {}, incoming {};
        filterAndDrive<numSides, foldPairs> (currentSet(), drivePosition.old, u, outgoing);
        filterAndDrive<numSides, foldPairs> (nextSet(), drivePosition.current, u, incoming);
        for (std::size_t i = 0; i < numSides; ++i)
            out[i] = s.ca * outgoing[i] + s.sa * incoming[i];
    }
    else
    {
        filterAndDrive<numSides, foldPairs> (currentSet(), drivePosition.current, u, out);
    }

    // Feedback: low-passed output, soft-limited so the loop cannot run away. While it is off
    // nothing listens to it, so it rests at zero (the limiter's root and division took a tenth
    // of a plain voice's time) and comes back from silence, through its low-pass, without a step.
    for (std::size_t i = 0; i < numSides; ++i)
    {
        float& fed = feedbackSignals[i];
        if (c.feedbackGain == 0.0f)
        {
            fed = 0.0f;
            continue;
        }
        out[i] += c.feedbackGain * fed * s.w;
        fed = limitFeedback (fed + (out[i] - fed) * c.toneCoefficient);
    }
}

QUARLOW_ENGINE_CLONES void Voice::runPendingMultiband() noexcept
{
    const int begin = multibandDoneSubSamples, end = renderedSubSamples;
    if (begin >= end)
        return;
    multibandDoneSubSamples = end;

    float* const upLeft = decimator.getSubSamples (left);
    float* const upRight = decimator.getSubSamples (right);
    const float* const postLeft = postTermsLeft.data();
    const float* const postRight = postTermsRight.data();
    auto& multibandLeft = multibandDrives[left];
    auto& multibandRight = multibandDrives[right];

    // Nothing changes the settings or the lockstep within a stretch: each change runs the
    // stretch before it first.
    if (! (multibandLeft.isEnabled() && multibandLeft.getMix() > 0.0f))
    {
        for (int i = begin; i < end; ++i)
            upLeft[i] += postLeft[i];
        for (int i = begin; i < end; ++i)
            upRight[i] += postRight[i];
    }
    else if (flags.sidesLockstep) // the right side takes the left one's driven samples
    {
        multibandLeft.processInPlace (upLeft + begin, end - begin);
        for (int i = begin; i < end; ++i)
        {
            upRight[i] = upLeft[i] + postRight[i];
            upLeft[i] += postLeft[i];
        }
    }
    else
    {
        MultibandDrive::processPairInPlace (multibandLeft, multibandRight, upLeft + begin, upRight + begin, end - begin);
        for (int i = begin; i < end; ++i)
            upLeft[i] += postLeft[i];
        for (int i = begin; i < end; ++i)
            upRight[i] += postRight[i];
    }
}

bool Voice::sidePathsMatch() const noexcept
{
    if (! sameBits (feedbackSignals[left], feedbackSignals[right]))
        return false;
    for (const auto& stages : { &characterStages[0], &characterStages[1] })
        if (! (*stages)[left].hasSameStateAs ((*stages)[right]))
            return false;
    if (! preFilterDcBlockers[left].hasSameStateAs (preFilterDcBlockers[right]))
        return false;
    for (const auto& set : sets)
        if (! set.filters[left].hasSameStateAs (set.filters[right]) || ! set.drives[left].hasSameStateAs (set.drives[right]))
            return false;
    return multibandDrives[left].hasSameStateAs (multibandDrives[right]);
}

bool Voice::sidesGetTheSameInputs() const noexcept
{
    // Silent sources give both sides zero, whatever state they are in; noise differs per side,
    // and so do the fed-back terms, which the two sides add in different orders. The filters'
    // phase spreads are opposite: equal only at zero.
    const auto& c = controls;
    return (flags.osc1Lockstep || c.osc1Gain == 0.0f) && (flags.osc2Lockstep || c.osc2Gain == 0.0f) && (flags.subLockstep || c.subGain == 0.0f)
           && c.preNoiseGain == 0.0f && c.feedbackGain == 0.0f
           && sets[0].filters[left].getPhaseSpread() == sets[0].filters[right].getPhaseSpread()
           && sets[1].filters[left].getPhaseSpread() == sets[1].filters[right].getPhaseSpread();
}

void Voice::leaveSideLockstep() noexcept
{
    runPendingMultiband(); // the samples so far, still in lockstep
    settleCharacterInputs();
    for (auto& inputs : characterInputs)
        inputs[right] = inputs[left];
    // The right side takes the left one's state; each filter keeps its own phase spread (equal
    // in value while the sides agreed).
    feedbackSignals[right] = feedbackSignals[left];
    for (int stage = 0; stage < 2; ++stage) // the third stage belongs to the post stage
        characterStages[(std::size_t) stage][right] = characterStages[(std::size_t) stage][left];
    preFilterDcBlockers[right] = preFilterDcBlockers[left];
    for (auto& set : sets)
    {
        // The spreads differ when a spread change ends the agreement: the right filter takes
        // its own again, just as its setter gave it.
        const float ownSpread = set.filters[right].getPhaseSpread();
        set.filters[right] = set.filters[left];
        if (ownSpread != set.filters[left].getPhaseSpread())
            set.filters[right].setPhaseSpread (ownSpread);
        set.drives[right] = set.drives[left];
    }
    multibandDrives[right] = multibandDrives[left];
    flags.sidesLockstep = false;
}

__attribute__ ((always_inline)) inline void Voice::skipLater (int index, float secondDcwLevel) noexcept
{
    const auto at = (std::size_t) index;
    const auto& osc = oscillators[at];
    skippedFrequencies[at][(std::size_t) skippedPairs[at]++] = osc.frequency;
    skippedDepths[at] = osc.dcwDepth;
    skippedDcwLevels[at] = secondDcwLevel;
}

void Voice::catchUpSkipped (int index) noexcept
{
    const auto at = (std::size_t) index;
    if (skippedPairs[at] > 0)
        oscillators[at].skipPairs (skippedFrequencies[at].data(), skippedPairs[at], skippedDepths[at], skippedDcwLevels[at]);
    skippedPairs[at] = 0;
}

void Voice::catchUpAllSkipped() noexcept
{
    for (int index = 0; index < 4; ++index)
        catchUpSkipped (index);
}

void Voice::settleCharacterInputs() noexcept
{
    // A stage switched off only keeps its last input: one call with it leaves the state the
    // chunk's calls would have.
    if (flags.characterDeferred)
        for (std::size_t stage = 0; stage < 2; ++stage)
            for (std::size_t side = 0; side < 2; ++side)
                characterStages[stage][side].process (characterInputs[stage][side]);
}

void Voice::leaveSourceLockstep (bool& lockstep, int leftIndex) noexcept
{
    catchUpSkipped (leftIndex);
    oscillators[(std::size_t) leftIndex + 1].copyStateFrom (oscillators[(std::size_t) leftIndex]);
    lockstep = false;
    flags.sideInputsHeld = false; // a source's lockstep is one of the sides' inputs
}

void Voice::finishLockstep() noexcept
{
    if (flags.sidesLockstep)
        leaveSideLockstep();
    if (flags.osc1Lockstep)
        leaveSourceLockstep (flags.osc1Lockstep, osc1Left);
    if (flags.osc2Lockstep)
        leaveSourceLockstep (flags.osc2Lockstep, osc2Left);
    if (flags.subLockstep)
        subs[right] = subs[left];
    flags.subLockstep = false;
}

// The mono low end of the post stage: the side signal loses what lies below the mono-low
// frequency. Controls at rest give the same values all chunk (a resting smoother's next value is
// its target): they are taken once, and the cutoff set once, outside the sample loops.
struct Voice::MonoLowStep
{
    VoiceSmoothers& smoothers;
    OnePoleHighPass& highPass;
    bool resting = false;
    float restingEnabled = 0.0f;

    MonoLowStep (VoiceSmoothers& s, OnePoleHighPass& h, bool controlReuse) noexcept : smoothers (s), highPass (h)
    {
        resting = controlReuse && ! smoothers[S::monoLowEnabled].isSmoothing() && ! smoothers[S::monoLowFreq].isSmoothing();
        if (resting)
            restingEnabled = next();
    }

    __attribute__ ((always_inline)) float next() noexcept
    {
        const float enabled = smoothers.next (S::monoLowEnabled);
        const float monoLowFreq = smoothers.next (S::monoLowFreq);
        if (monoLowFreq != highPass.cutoff)
            highPass.setCutoff (monoLowFreq);
        return enabled;
    }

    // The switch's value for this sample; knownResting: the caller has checked resting.
    template <bool knownResting>
    __attribute__ ((always_inline)) float enabled() noexcept
    {
        if constexpr (knownResting)
            return restingEnabled;
        else
            return resting ? restingEnabled : next();
    }

    // Writes sample i of both sides through the given high-pass (the member, or a copy in a local).
    template <bool knownResting>
    __attribute__ ((always_inline)) void apply (OnePoleHighPass& hp, float* left, float* right, int i, float l, float r) noexcept
    {
        const float on = enabled<knownResting>();
        const float mid = (l + r) * 0.5f;
        const float side = (l - r) * 0.5f;
        const float highSide = hp.process (side);
        const float newSide = (highSide - side) * on + side;
        left[i] = mid + newSide;
        right[i] = mid - newSide;
    }

    // The same for alike sides, whose side signal is nothing, with the high-pass at rest on it:
    // it stays at rest and passes nothing, so only its settings move.
    template <bool knownResting>
    __attribute__ ((always_inline)) void applyAlike (float* left, float* right, int i, float l) noexcept
    {
        const float on = enabled<knownResting>();
        const float mid = (l + l) * 0.5f;
        const float newSide = 0.0f * on + 0.0f; // (high-passed side - side) * on + side
        left[i] = mid + newSide;
        right[i] = mid - newSide;
    }

    // A loop of applyAlike steps: run (std::true_type) where the settings rest, else
    // run (std::false_type). The high-pass stays at rest on the nothing it was given.
    template <typename Run>
    __attribute__ ((always_inline)) void runAlike (Run&& run) noexcept
    {
        if (resting)
            run (std::true_type {});
        else
            run (std::false_type {});
        highPass.x1 = highPass.y1 = 0.0f;
    }
};

// After the control loop: the decimator, the amplitude, the post-filter noise, the effects, the
// equaliser, the last character stage, the DC blockers and the mono low end, at the host rate.
// Returns how far the chunk went: a tail ends where it dies away (a tail has no sub-samples).
QUARLOW_ENGINE_CLONES int Voice::renderPostStage (int numSamples, bool tail) noexcept
{
    MonoLowStep monoLow (smoothers, monoLowHighPass, flags.controlReuse);
    if (tail)
        return renderTailPostStage (numSamples, monoLow);

    // Settings that move within the chunk take the stretch by stretch form.
    if (numEffectChanges == 0 && postStagePasses())
    {
        renderDecimatedPostStage (numSamples, monoLow);
        return numSamples;
    }
    decimator.process (scratch.getWritePointer (0), scratch.getWritePointer (1), numSamples);
    applyAmpGains (numSamples);
    if (numEffectChanges == 0 && postStageIsMono (numSamples))
        renderMonoPostStage (numSamples, monoLow);
    else
        renderStereoPostStage (numSamples, monoLow);
    return numSamples;
}

// The amplitude gain of sample i, faded in after a reset.
inline float Voice::nextFadedGain (int i) noexcept
{
    float gain = ampGains[(std::size_t) i];
    if (fadeRemaining > 0)
    {
        const float t = 1.0f - static_cast<float> (fadeRemaining) / static_cast<float> (fadeLength);
        gain *= (3.0f - 2.0f * t) * t * t;
        --fadeRemaining;
    }
    return gain;
}

// The effects, the equaliser, the last character stage and the DC blocker, side by side, and
// the mono low end: sample by sample.
inline void Voice::renderPostSample (MonoLowStep& monoLow, float* outLeft, float* outRight, int i, float l, float r) noexcept
{
    l = modFx[left].process (l);
    r = modFx[right].process (r);
    l = postEqs[left].process (l);
    r = postEqs[right].process (r);
    l = characterStages[2][left].process (l);
    r = characterStages[2][right].process (r);
    l = outputDcBlockers[left].process (l);
    r = outputDcBlockers[right].process (r);
    monoLow.apply<false> (monoLowHighPass, outLeft, outRight, i, l, r);
}

// After the note: the effects ring out, taking their settings sample by sample, until their tail
// has died away, where the chunk ends.
inline int Voice::renderTailPostStage (int numSamples, MonoLowStep& monoLow) noexcept
{
    float* scratchLeft = scratch.getWritePointer (0);
    float* scratchRight = scratch.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        const float gain = nextFadedGain (i);
        pushTailParameters();

        renderPostSample (monoLow, scratchLeft, scratchRight, i, (postNoiseLeft[(std::size_t) i] + scratchLeft[i]) * gain,
                          (postNoiseRight[(std::size_t) i] + scratchRight[i]) * gain);

        if (! hasEffectTail()) // the tail has died away: the chunk ends here
            return i + 1;
    }
    return numSamples;
}

// The decimated voice and the post-filter noise, times the amplitude.
inline void Voice::applyAmpGains (int numSamples) noexcept
{
    float* scratchLeft = scratch.getWritePointer (0);
    float* scratchRight = scratch.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        const float gain = nextFadedGain (i);
        scratchLeft[i] = (postNoiseLeft[(std::size_t) i] + scratchLeft[i]) * gain;
        scratchRight[i] = (postNoiseRight[(std::size_t) i] + scratchRight[i]) * gain;
    }
}

// A mono sound gives both sides the same samples: where the stages after it are in the same
// state on both sides and the effects pass them through, the right side's samples are the left
// one's to the bit, so the left side is worked out for both.
inline bool Voice::postStageIsMono (int numSamples) const noexcept
{
    const auto passes = [] (const ModFx& fx, const PostEq& eq) noexcept
    { return ! fx.isEnabled() && fx.getTailLevel() == 0.0f && ! eq.isEnabled(); };
    return passes (modFx[left], postEqs[left]) && passes (modFx[right], postEqs[right])
           && characterStages[2][left].hasSameStateAs (characterStages[2][right])
           && outputDcBlockers[left].hasSameStateAs (outputDcBlockers[right])
           && std::memcmp (scratch.getReadPointer (0), scratch.getReadPointer (1), sizeof (float) * (std::size_t) numSamples) == 0;
}

// Whether the effects, the equaliser and the last character stage all pass their input as it
// is (switched off, the stage only keeps the last one), so that the decimator's output samples
// go straight on into the DC blockers. The voice that works everything out on every sample
// (a test's reference) takes the steps one after another instead.
inline bool Voice::postStagePasses() const noexcept
{
    const auto passes = [] (const ModFx& fx, const PostEq& eq, const CharacterStage& stage) noexcept
    { return ! fx.isEnabled() && fx.getTailLevel() == 0.0f && ! eq.isEnabled() && ! stage.isEnabled(); };
    return flags.controlReuse && decimator.hasThreeAllpassesPerPath() && passes (modFx[left], postEqs[left], characterStages[2][left])
           && passes (modFx[right], postEqs[right], characterStages[2][right]) && OnePoleHighPass::Run::canRun (outputDcBlockers[left])
           && OnePoleHighPass::Run::canRun (outputDcBlockers[right]);
}

// The fade-in after a reset, taken into the amplitude gains ahead (nextFadedGain on each in turn).
inline void Voice::foldFadeIntoGains (int numSamples) noexcept
{
    for (int i = 0; i < numSamples && fadeRemaining > 0; ++i)
        ampGains[(std::size_t) i] = nextFadedGain (i);
}

// The decimator, the amplitude and noise, the DC blockers and the mono low end in one loop: the
// allpasses' chains and the DC blockers' ones each wait on their own last step, and side by side
// the processor overlaps them, where in turn each pass over the chunk waited on its chain alone.
// Each sample goes through the same operations, in the same order, as in the steps taken apart.
inline void Voice::renderDecimatedPostStage (int numSamples, MonoLowStep& monoLow) noexcept
{
    foldFadeIntoGains (numSamples);
    float* const outLeft = scratch.getWritePointer (0);
    float* const outRight = scratch.getWritePointer (1);
    const float* const gains = ampGains.data();
    const float* const noiseLeft = postNoiseLeft.data();
    const float* const noiseRight = postNoiseRight.data();
    // The last inputs of the switched-off character stages, which keep them.
    float lastLeft = 0.0f, lastRight = 0.0f;

    // Alike sides all through: the left side is worked out for both (as renderMonoPostStage).
    const bool mono = characterStages[2][left].hasSameStateAs (characterStages[2][right])
                      && outputDcBlockers[left].hasSameStateAs (outputDcBlockers[right])
                      && std::memcmp (noiseLeft, noiseRight, sizeof (float) * (std::size_t) numSamples) == 0
                      && decimator.channelsAgree (numSamples);
    if (mono)
    {
        OnePoleHighPass::Run dc (outputDcBlockers[left]);
        if (monoLowHighPass.x1 == 0.0f && monoLowHighPass.y1 == 0.0f)
        {
            const auto run = [&] (auto knownResting) noexcept QUARLOW_INLINE_LAMBDA
            {
                decimator.decimate (numSamples,
                                    [&] (int i, float decimated, float) noexcept QUARLOW_INLINE_LAMBDA
                                    {
                                        const float x = (noiseLeft[i] + decimated) * gains[i];
                                        lastLeft = x;
                                        monoLow.applyAlike<decltype (knownResting)::value> (outLeft, outRight, i, dc.process (x));
                                    });
            };
            monoLow.runAlike (run);
        }
        else
        {
            decimator.decimate (numSamples,
                                [&] (int i, float decimated, float) noexcept QUARLOW_INLINE_LAMBDA
                                {
                                    const float x = (noiseLeft[i] + decimated) * gains[i];
                                    lastLeft = x;
                                    const float l = dc.process (x);
                                    monoLow.apply<false> (monoLowHighPass, outLeft, outRight, i, l, l);
                                });
        }
        if (numSamples > 0)
            characterStages[2][left].processBlock (&lastLeft, 1);
        characterStages[2][right] = characterStages[2][left];
        dc.storeTo (outputDcBlockers[left]);
        outputDcBlockers[right] = outputDcBlockers[left];
        return;
    }

    OnePoleHighPass::Run dcLeft (outputDcBlockers[left]), dcRight (outputDcBlockers[right]);
    const auto gained = [&] (int i, float& l, float& r) noexcept QUARLOW_INLINE_LAMBDA
    {
        const float gain = gains[i];
        l = (noiseLeft[i] + l) * gain;
        r = (noiseRight[i] + r) * gain;
        lastLeft = l;
        lastRight = r;
    };
    if (monoLow.resting)
    {
        auto highPass = monoLowHighPass;
        decimator.decimate (numSamples,
                            [&] (int i, float l, float r) noexcept QUARLOW_INLINE_LAMBDA
                            {
                                gained (i, l, r);
                                monoLow.apply<true> (highPass, outLeft, outRight, i, dcLeft.process (l), dcRight.process (r));
                            });
        monoLowHighPass = highPass;
    }
    else
    {
        decimator.decimate (numSamples,
                            [&] (int i, float l, float r) noexcept QUARLOW_INLINE_LAMBDA
                            {
                                gained (i, l, r);
                                monoLow.apply<false> (monoLowHighPass, outLeft, outRight, i, dcLeft.process (l), dcRight.process (r));
                            });
    }
    if (numSamples > 0)
    {
        characterStages[2][left].processBlock (&lastLeft, 1);
        characterStages[2][right].processBlock (&lastRight, 1);
    }
    dcLeft.storeTo (outputDcBlockers[left]);
    dcRight.storeTo (outputDcBlockers[right]);
}

inline void Voice::renderMonoPostStage (int numSamples, MonoLowStep& monoLow) noexcept
{
    float* scratchLeft = scratch.getWritePointer (0);
    float* scratchRight = scratch.getWritePointer (1);

    // The stage runs over the chunk first (switched off, it only keeps the last input); the DC
    // blocker's state is held in a local, which the stores into the chunk cannot alias.
    characterStages[2][left].processBlock (scratchLeft, numSamples);
    auto dc = outputDcBlockers[left];

    // Alike sides leave no side signal: a mono-low high-pass at rest stays at rest on it and
    // passes nothing, so only its settings move (a non-finite sample resets the voice either way).
    if (monoLowHighPass.x1 == 0.0f && monoLowHighPass.y1 == 0.0f)
    {
        const auto run = [&] (auto knownResting) noexcept QUARLOW_INLINE_LAMBDA
        {
            for (int i = 0; i < numSamples; ++i)
            {
                monoLow.applyAlike<decltype (knownResting)::value> (scratchLeft, scratchRight, i, dc.process (scratchLeft[i]));
            }
        };
        monoLow.runAlike (run);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float l = dc.process (scratchLeft[i]);
            monoLow.apply<false> (monoLowHighPass, scratchLeft, scratchRight, i, l, l);
        }
    }
    outputDcBlockers[left] = dc;
    characterStages[2][right] = characterStages[2][left];
    outputDcBlockers[right] = dc;
}

// Every stage before the mono-low step is causal and has each side to itself: each runs over the
// whole chunk in turn, in place, with its state held in locals, rather than all of them taking
// turns sample by sample. The DC blockers, a few instructions each, run in the mono-low step's
// loop instead of a pass of their own.
inline void Voice::renderStereoPostStage (int numSamples, MonoLowStep& monoLow) noexcept
{
    float* scratchLeft = scratch.getWritePointer (0);
    float* scratchRight = scratch.getWritePointer (1);
    renderEffectStretches (scratchLeft, scratchRight, numSamples);
    characterStages[2][left].processBlock (scratchLeft, numSamples);
    characterStages[2][right].processBlock (scratchRight, numSamples);

    // Held in locals, which the stores into the chunk cannot alias; the mono-low high-pass too
    // while its settings stay put all chunk.
    auto dcLeft = outputDcBlockers[left];
    auto dcRight = outputDcBlockers[right];
    if (monoLow.resting)
    {
        auto highPass = monoLowHighPass;
        for (int i = 0; i < numSamples; ++i)
            monoLow.apply<true> (highPass, scratchLeft, scratchRight, i, dcLeft.process (scratchLeft[i]), dcRight.process (scratchRight[i]));
        monoLowHighPass = highPass;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            monoLow.apply<false> (monoLowHighPass, scratchLeft, scratchRight, i, dcLeft.process (scratchLeft[i]),
                                  dcRight.process (scratchRight[i]));
    }
    outputDcBlockers[left] = dcLeft;
    outputDcBlockers[right] = dcRight;
}

// Each unit is causal and has its side to itself: it runs up to a change of its settings, takes
// them, and runs on. Without changes, one run over the chunk.
inline void Voice::renderEffectStretches (float* samplesLeft, float* samplesRight, int numSamples) noexcept
{
    const auto* const changes = effectChanges.data();
    const int count = numEffectChanges;
    numEffectChanges = 0;

    int from = 0;
    for (int c = 0; c < count; ++c)
    {
        if (! changes[c].fxMoved)
            continue;
        const int at = changes[c].at;
        ModFx::processBlockPair (modFx[left], modFx[right], samplesLeft + from, samplesRight + from, at - from);
        applyModFxSettings (changes[c].fx);
        from = at;
    }
    ModFx::processBlockPair (modFx[left], modFx[right], samplesLeft + from, samplesRight + from, numSamples - from);

    from = 0;
    for (int c = 0; c < count; ++c)
    {
        if (! changes[c].eqMoved)
            continue;
        const int at = changes[c].at;
        equaliseStretch (samplesLeft, samplesRight, from, at);
        applyPostEqSettings (changes[c].eq);
        from = at;
    }
    equaliseStretch (samplesLeft, samplesRight, from, numSamples);
}

// A single sample, as a modulated notch gives between its changes, without the block form's
// copies of the filters in and out.
inline void Voice::equaliseStretch (float* samplesLeft, float* samplesRight, int begin, int end) noexcept
{
    if (end - begin == 1)
    {
        samplesLeft[begin] = postEqs[left].process (samplesLeft[begin]);
        samplesRight[begin] = postEqs[right].process (samplesRight[begin]);
        return;
    }
    postEqs[left].processBlock (samplesLeft + begin, end - begin);
    postEqs[right].processBlock (samplesRight + begin, end - begin);
}

bool Voice::addToOutput (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const float* l = scratch.getReadPointer (0);
    const float* r = scratch.getReadPointer (1);

    // Counted without an early exit, so that the check runs as a vector loop.
    constexpr float largest = std::numeric_limits<float>::max();
    int nonFinite = 0;
    for (int i = 0; i < numSamples; ++i)
        nonFinite += static_cast<int> (! (std::abs (l[i]) <= largest)) + static_cast<int> (! (std::abs (r[i]) <= largest));
    if (nonFinite != 0)
        return false;

    const int channels = buffer.getNumChannels();
    if (channels >= 2)
    {
        buffer.addFrom (0, startSample, l, numSamples);
        buffer.addFrom (1, startSample, r, numSamples);
    }
    else if (channels == 1)
    {
        float* out = buffer.getWritePointer (0, startSample);
        for (int i = 0; i < numSamples; ++i)
            out[i] += (l[i] + r[i]) * 0.7071068f;
    }
    return true;
}

void Voice::recoverFromNonFinite() noexcept
{
    // A non-finite sample must not live on in any filter, delay or envelope: start clean.
    reset();
    updateSmoothedTargets();
    smoothers.jumpToTargets();
    nonFiniteResets.fetch_add (1, std::memory_order_relaxed);
}
// The control loop picks one per chunk.
template void Voice::renderSubSamplePair<CharacterForm::on, false> (float*, float*, int) noexcept;
template void Voice::renderSubSamplePair<CharacterForm::checked, false> (float*, float*, int) noexcept;
template void Voice::renderSubSamplePair<CharacterForm::deferred, false> (float*, float*, int) noexcept;
template void Voice::renderSubSamplePair<CharacterForm::on, true> (float*, float*, int) noexcept;
template void Voice::renderSubSamplePair<CharacterForm::checked, true> (float*, float*, int) noexcept;
template void Voice::renderSubSamplePair<CharacterForm::deferred, true> (float*, float*, int) noexcept;
} // namespace quarlow::dsp
