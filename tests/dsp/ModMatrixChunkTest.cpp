// Over a chunk, beginChunk and evaluateInChunk must leave exactly what evaluate leaves on every
// sample: each case moves some sources per sample while the others hold, with routes from
// both kinds sharing destinations (the held one at rest at 0, or not).
#include "dsp/modulation/ModMatrix.h"
#include "MapParameterSource.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace quarlow::dsp;

namespace
{
using MapSource = quarlow::test::MapParameterSource;

struct SlotRoute
{
    int slot, source, mode, curve, destination;
    float depth;
    int secondDestination = destOff; // a second target, none by default
    float secondDepth = 0.0f;
};

struct ChunkCase
{
    const char* name;
    std::vector<SlotRoute> routes;
    int macroDestination; // macro 1's first target, 0 for none
    float macroDepth;
    std::vector<std::pair<int, float>> heldValues; // held sources and their values
};

bool sameBitsOf (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

int differences (const ModMatrixResult& a, const ModMatrixResult& b)
{
    int n = ! sameBitsOf (a.ampFactor, b.ampFactor);
    for (int d = 0; d < numModDestinations; ++d)
        n += ! sameBitsOf (a.sum (d), b.sum (d)) + ! sameBitsOf (a.set (d), b.set (d));
    for (std::size_t s = 0; s < a.slotSums.size(); ++s)
        n += ! sameBitsOf (a.slotSums[s], b.slotSums[s]);
    return n;
}

// copying: after every sample both results take copies between destinations, as the voice's
// clone mode copies osc 1's results to osc 2 (onto a destination no route reaches, and onto
// one a route reaches).
void expectChunkMatchesFullEvaluation (const ChunkCase& c, bool copying = false)
{
    MapSource parameters;
    parameters.set ("macro1Target1Dest", static_cast<float> (c.macroDestination));
    parameters.set ("macro1Target1Depth", c.macroDepth);
    ModMatrix matrix;
    matrix.bind (parameters);
    matrix.updateSnapshot();
    for (const auto& r : c.routes)
    {
        ModMatrix::Route route;
        route.source = r.source;
        route.mode = r.mode;
        route.curve = r.curve;
        route.targets[0] = { r.destination, r.depth };
        route.targets[1] = { r.secondDestination, r.secondDepth };
        matrix.setSlot (r.slot, route);
    }

    std::uint32_t held = 0;
    std::array<float, numModSources> values {};
    for (const auto& [source, value] : c.heldValues)
    {
        held |= std::uint32_t { 1 } << source;
        values[(std::size_t) source] = value;
    }
    held |= std::uint32_t { 1 } << sourceMacro1;

    ModMatrixResult chunked, full;
    int differing = 0;
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        for (int i = 0; i < 16; ++i)
        {
            // The moving sources sweep through 0, both signs and the ends of their ranges.
            const float t = static_cast<float> (chunk * 16 + i) / 47.0f;
            values[sourceLfo1] = 2.0f * t - 1.0f;
            values[sourceAmpEnv] = t;
            values[sourceFilterEnv] = 1.0f - t;
            if (i == 0)
                matrix.beginChunk (values, held, chunked);
            else
                matrix.evaluateInChunk (values, chunked);
            matrix.evaluate (values, full);
            if (copying)
            {
                for (auto* result : { &chunked, &full })
                {
                    result->copy (destOsc2Dcw, destCutoff);
                    result->copy (destResonance, destDrive);
                }
            }
            differing += differences (chunked, full);
        }
    }
    EXPECT_EQ (differing, 0) << c.name << (copying ? ", copying" : "");
}
} // namespace

TEST (ModMatrixChunk, HeldRoutesAtRestBesideMovingOnesGiveTheFullResult)
{
    const ChunkCase cases[] = {
        { "macro at 0 and the lfo on the cutoff", { { 1, sourceLfo1, matrixUp, curveLinear, destCutoff, 0.3f } }, destCutoff, 0.18f, { { sourceMacro1, 0.0f } } },
        { "macro at 0.4 and the lfo on the cutoff", { { 1, sourceLfo1, matrixUp, curveLinear, destCutoff, 0.3f } }, destCutoff, 0.18f, { { sourceMacro1, 0.4f } } },
        { "key at 0 before and after a moving route", { { 0, sourceKey, matrixUp, curveLinear, destDrive, 0.5f }, { 2, sourceAmpEnv, matrixUp, curveLinear, destDrive, 0.2f },
                                                        { 4, sourceKey, matrixDown, curveExponential, destDrive, 1.0f } }, 0, 0.0f, { { sourceKey, 0.0f } } },
        { "key at 0.37 before and after a moving route: sums keep their order",
          { { 0, sourceKey, matrixUp, curveLinear, destDrive, 0.53f }, { 2, sourceAmpEnv, matrixUp, curveLinear, destDrive, 0.71f },
            { 4, sourceKey, matrixDown, curveExponential, destDrive, 0.29f } }, 0, 0.0f, { { sourceKey, 0.37f } } },
        { "key at 0, bidir: not at rest", { { 0, sourceKey, matrixBidirectional, curveLinear, destPitch, 0.5f }, { 1, sourceLfo1, matrixUp, curveLinear, destPitch, 0.2f } },
          0, 0.0f, { { sourceKey, 0.0f } } },
        { "note random at -1 maps to 0", { { 0, sourceNoteRandom, matrixUp, curveLinear, destResonance, 0.5f }, { 1, sourceLfo1, matrixBidirectional, curveLinear, destResonance, 0.2f } },
          0, 0.0f, { { sourceNoteRandom, -1.0f } } },
        { "abs route at 0 still sets", { { 0, sourceVelocity, matrixAbsolute, curveLinear, destCutoff, 1.0f }, { 3, sourceFilterEnv, matrixAbsolute, curveLinear, destCutoff, 1.0f } },
          0, 0.0f, { { sourceVelocity, 0.0f } } },
        { "velocity 0 on the amp still scales", { { 0, sourceVelocity, matrixUp, curveLinear, destAmp, 0.5f }, { 1, sourceAmpEnv, matrixUp, curveLinear, destAmp, 0.5f } },
          0, 0.0f, { { sourceVelocity, 0.0f } } },
        { "held at 0 on its own destination", { { 0, sourceModWheel, matrixUp, curveLinear, destDrive, 1.0f }, { 1, sourceLfo1, matrixUp, curveLinear, destCutoff, 1.0f } },
          destCutoff, -0.5f, { { sourceModWheel, 0.0f }, { sourceMacro1, 0.0f } } },
        // The filter envelope reaches 0 on the last sample; copying puts the held abs route's
        // value on the resonance, which the next sample must clear.
        { "moving routes that only add, each on a destination of its own",
          { { 0, sourceVelocity, matrixAbsolute, curveLinear, destDrive, 1.0f }, { 1, sourceFilterEnv, matrixDown, curveExponential, destResonance, 0.6f },
            { 2, sourceLfo1, matrixBidirectional, curveLinear, destCutoff, 0.3f } },
          0, 0.0f, { { sourceVelocity, 0.7f } } },
        { "one moving route on two destinations beside a held macro",
          { { 1, sourceLfo1, matrixUp, curveLinear, destCutoff, 0.12f, destReeseBeat, 0.05f } }, destDrive, 0.3f, { { sourceMacro1, 0.6f } } },
        // Every mapping of a moving source that only adds, on two destinations each: a bipolar
        // source up, down and bidir, a unipolar one bidir (2 k - 1) and up, exponential or not,
        // beside a held route on a destination of its own.
        { "moving routes of every mapping, two destinations each",
          { { 0, sourceKey, matrixUp, curveLinear, destDrive, 0.4f },
            { 1, sourceLfo1, matrixUp, curveExponential, destCutoff, 0.12f, destReeseBeat, 0.05f },
            { 3, sourceAmpEnv, matrixBidirectional, curveExponential, destResonance, -0.7f, destPitch, 0.33f },
            { 5, sourceFilterEnv, matrixDown, curveLinear, destOsc2Dcw, 0.9f, destMacro2, 0.5f },
            { 6, sourceLfo1, matrixBidirectional, curveLinear, destPhaseMix, 0.61f, destLfo1Depth, -0.2f },
            { 7, sourceLfo1, matrixDown, curveExponential, destOsc1Level, 0.25f, destOutput, 1.0f } },
          0, 0.0f, { { sourceKey, 0.52f } } },
    };
    for (const auto& c : cases)
        for (const bool copying : { false, true })
            expectChunkMatchesFullEvaluation (c, copying);
}
