/*
 * Checks how a matrix of modulation routes turns source values into results: a sum per destination
 * in its own unit, a factor on the amp, an optional set value, and a unit-free sum per slot.
 * Routes reach the matrix in two ways: straight through setSlot, or from parameters through bind
 * followed by updateSnapshot, which has to run again before a moved parameter counts. Evaluation
 * then reads an array of source values and fills a result. The early tests pin the arithmetic with
 * directly set slots, the later ones pin what a snapshot reads, drops and replaces.
 */
#include "dsp/modulation/ModMatrix.h"
#include "MapParameterSource.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

using namespace quarlow::dsp;

namespace
{
using MapSource = quarlow::test::MapParameterSource;

// Gives source values with one source moved and the others at 0. The index is not checked, so
// source must lie below numModSources; the test of an out-of-range source builds its array by
// hand.
std::array<float, numModSources> sources (int source, float value)
{
    std::array<float, numModSources> s {};
    s[(size_t) source] = value;
    return s;
}

// Fills targets from index 0 in list order and leaves the rest at their defaults. The list must
// not be longer than the route's target array, since k is not checked against it.
ModMatrix::Route route (int source, int mode, int curve, std::initializer_list<ModMatrix::Target> targets)
{
    ModMatrix::Route r;
    r.source = source;
    r.mode = mode;
    r.curve = curve;
    int k = 0;
    for (const auto& t : targets)
        r.targets[(size_t) k++] = t;
    return r;
}
} // namespace

TEST (ModMatrix, SlotShapingTable)
{
    // One route with one target, and what it must leave behind. The sum is in the destination's
    // unit, while the slot sum is the contribution before that unit: an LFO at 1 on the cutoff
    // gives 48 and 1.
    struct Row
    {
        const char* what;
        int source, mode, curve, destination;
        float depth, sourceValue;
        float expectedSum, expectedSlotSum, expectedAmp, expectedSet;
    };
    // The set value is compared with EXPECT_EQ below, so this marker has to compare equal to
    // itself, which a NaN would not.
    const float none = ModMatrixResult::notSet;
    // Up and down first map a bipolar source onto 0 to 1, so an LFO at -1 contributes nothing;
    // bidir keeps it as it is and stretches a unipolar one, so the wheel at 0 becomes 2 * 0 - 1 =
    // -1, or -48 on the pitch. The exponential curve squares the size and keeps the sign: -0.5
    // gives -0.25, times 48 is -12. Up on the amp gives 1 - depth + depth * value, hence 1 - 0.5 +
    // 0.5 * 0.5 = 0.75. An abs route sets the cutoff to 0.5 whatever its depth of 0.3, but on the
    // pitch depth counts: 0.5 * 0.5 * 48 = 12.
    const Row rows[] = {
        { "velocity 1 to amp", sourceVelocity, matrixUp, curveLinear, destAmp, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, none },
        { "velocity 0.5 to amp", sourceVelocity, matrixUp, curveLinear, destAmp, 0.5f, 0.5f, 0.0f, 0.25f, 0.75f, none },
        { "velocity 0 to amp: a soft note plays softer", sourceVelocity, matrixUp, curveLinear, destAmp, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, none },
        { "velocity 0 to amp at full depth: silent", sourceVelocity, matrixUp, curveLinear, destAmp, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, none },
        { "velocity 1 down to amp: silent", sourceVelocity, matrixDown, curveLinear, destAmp, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f, none },
        { "lfo -1 up to cutoff", sourceLfo1, matrixUp, curveLinear, destCutoff, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f, none },
        { "lfo +1 up to cutoff", sourceLfo1, matrixUp, curveLinear, destCutoff, 1.0f, 1.0f, 48.0f, 1.0f, 1.0f, none },
        { "lfo -1 bidir", sourceLfo1, matrixBidirectional, curveLinear, destCutoff, 1.0f, -1.0f, -48.0f, -1.0f, 1.0f, none },
        { "lfo +1 bidir", sourceLfo1, matrixBidirectional, curveLinear, destCutoff, 1.0f, 1.0f, 48.0f, 1.0f, 1.0f, none },
        { "lfo +1 down", sourceLfo1, matrixDown, curveLinear, destCutoff, 1.0f, 1.0f, -48.0f, -1.0f, 1.0f, none },
        { "lfo -1 down", sourceLfo1, matrixDown, curveLinear, destCutoff, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f, none },
        { "wheel bidir is bipolar", sourceModWheel, matrixBidirectional, curveLinear, destPitch, 1.0f, 0.0f, -48.0f, -1.0f, 1.0f, none },
        { "exp curve keeps sign", sourceLfo1, matrixBidirectional, curveExponential, destPitch, 1.0f, -0.5f, -12.0f, -0.25f, 1.0f, none },
        { "abs sets cutoff", sourceVelocity, matrixAbsolute, curveLinear, destCutoff, 0.3f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f },
        { "abs on pitch adds", sourceVelocity, matrixAbsolute, curveLinear, destPitch, 0.5f, 0.5f, 12.0f, 0.75f, 1.0f, none },
        { "abs set clamps", sourceLfo1, matrixAbsolute, curveLinear, destResonance, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f },
        { "macro destination has no unit", sourceVelocity, matrixUp, curveLinear, destMacro1 + 1, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, none },
        { "osc1 fine is half a semitone", sourceVelocity, matrixUp, curveLinear, destOsc1Fine, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, none },
        { "sustain time unit", sourceVelocity, matrixUp, curveLinear, destAmpAttack + 2, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, none },
        { "release time unit", sourceVelocity, matrixUp, curveLinear, destAmpAttack + 3, 1.0f, 0.5f, 2.0f, 0.5f, 1.0f, none },
    };

    for (const auto& row : rows)
    {
        // A new matrix for each row keeps one row's route out of the next. No bind or snapshot is
        // needed, because setSlot alone makes a route ready for evaluate.
        ModMatrix matrix;
        matrix.setSlot (2, route (row.source, row.mode, row.curve, { { row.destination, row.depth } }));
        ModMatrixResult result;
        matrix.evaluate (sources (row.source, row.sourceValue), result);

        // Sums carry the destination's unit and reach 48 here, so they get a wider tolerance than
        // the slot sum and the amp factor, which stay within 1 in size.
        EXPECT_NEAR (result.sum (row.destination), row.expectedSum, 1.0e-5f) << row.what;
        EXPECT_NEAR (result.slotSums[2], row.expectedSlotSum, 1.0e-6f) << row.what;
        EXPECT_NEAR (result.ampFactor, row.expectedAmp, 1.0e-6f) << row.what;
        EXPECT_EQ (result.set (row.destination), row.expectedSet) << row.what;
    }
}

TEST (ModMatrix, RoutesCombineInOrder)
{
    ModMatrix matrix;
    // Two abs routes on the same destination: the later slot wins; sums add across slots.
    matrix.setSlot (0, route (sourceVelocity, matrixAbsolute, curveLinear, { { destCutoff, 1.0f }, { destPitch, 1.0f } }));
    matrix.setSlot (5, route (sourceKey, matrixAbsolute, curveLinear, { { destCutoff, 1.0f }, { destPitch, 0.5f } }));
    // A depth of exactly 0 and an out-of-range source do nothing; destinations past 58 neither.
    matrix.setSlot (6, route (sourceVelocity, matrixAbsolute, curveLinear, { { destResonance, 0.0f }, { 77, 1.0f } }));
    // Source 42 lies past the end of the value array, so evaluate must skip the route rather than
    // read there; the checks on destDrive and slot 7 below show that it adds nothing.
    matrix.setSlot (7, route (42, matrixUp, curveLinear, { { destDrive, 1.0f } }));

    std::array<float, numModSources> s {};
    // The two values differ so that the winner on the cutoff can be told apart: 0.7 comes from
    // slot 5, while 0.2 would mean that slot 0 had won.
    s[sourceVelocity] = 0.2f;
    s[sourceKey] = 0.7f;
    ModMatrixResult result;
    matrix.evaluate (s, result);

    EXPECT_FLOAT_EQ (result.set (destCutoff), 0.7f);
    // Unlike the cutoff, the pitch collects both abs routes: (0.2 + 0.35) * 48 = 26.4.
    EXPECT_NEAR (result.sum (destPitch), (0.2f * 1.0f + 0.7f * 0.5f) * 48.0f, 1.0e-4f);
    // A depth of 0 drops the target altogether. A route that still ran would set the resonance to
    // 0.2, since abs does not scale its set value by depth.
    EXPECT_FALSE (result.isSet (destResonance));
    EXPECT_EQ (result.sum (destDrive), 0.0f);
    EXPECT_EQ (result.slotSums[7], 0.0f);
}

TEST (ModMatrix, SnapshotReadsParametersAndMacroRoutes)
{
    // Parameter names count from 1 and the getters from 0, so mod3 and matrix3 land in slot 2 and
    // macro2 in macro route 1.
    MapSource source;
    source.set ("mod3Source", 2.9f); // key: integer part
    source.set ("matrix3Mode", 1.0f);
    source.set ("matrix3Curve", 0.0f);
    source.set ("mod3Target4Dest", 14.0f);
    source.set ("mod3Target4Depth", 3.0f); // clamped to 1
    source.set ("macro2Target1Dest", 1.0f);
    source.set ("macro2Target1Depth", -0.5f);
    source.set ("macro2Target2Dest", 52.0f); // a macro aiming at a macro: no effect in the voice
    source.set ("macro2Target2Depth", 1.0f);

    ModMatrix matrix;
    matrix.bind (source);
    matrix.updateSnapshot();

    const auto& slot = matrix.getSlot (2);
    EXPECT_EQ (slot.source, sourceKey);
    EXPECT_EQ (slot.mode, matrixDown);
    // Active targets are packed to the front: the fourth target is the only one switched on, so it
    // is found at index 0. The assert stops the test before an entry that was not filled is read.
    ASSERT_EQ (slot.numActiveTargets, 1);
    EXPECT_EQ (slot.targets[0].destination, destResonance);
    EXPECT_EQ (slot.targets[0].depth, 1.0f);
    EXPECT_EQ (matrix.getMacroRoute (1).source, sourceMacro2);

    std::array<float, numModSources> s {};
    s[sourceKey] = 0.5f;
    s[sourceMacro2] = 0.8f;
    ModMatrixResult result;
    matrix.evaluate (s, result);
    // Down at full depth turns the key's 0.5 into -0.5, and the resonance has a unit of 1.
    EXPECT_NEAR (result.sum (destResonance), -0.5f, 1.0e-6f);
    // Macro routes work upwards from their own source: 0.8 * -0.5 = -0.4, times the cutoff's 48 is
    // -19.2.
    EXPECT_NEAR (result.sum (destCutoff), -0.4f * 48.0f, 1.0e-4f);
    EXPECT_EQ (result.sum (destMacro1 + 1), 0.0f);
    EXPECT_NEAR (result.slotSums[2], -0.5f, 1.0e-6f);
    for (int n : { 0, 1, 3, 4, 5, 6, 7 })
        EXPECT_EQ (result.slotSums[(size_t) n], 0.0f) << "macro routes do not show in the slot sums";

    // Missing and non-finite parameters read as 0.
    source.set ("mod3Target4Depth", std::numeric_limits<float>::quiet_NaN());
    // The new depth is read through the source bound earlier, without a second bind. Reading as 0,
    // it takes the target off the active list instead of letting a NaN into the sums.
    matrix.updateSnapshot();
    EXPECT_EQ (matrix.getSlot (2).numActiveTargets, 0);
}

// A route read from the parameters scales the level with its source at 0 as a route set
// directly does: skipping it there played a sound at full level with the wheel down, and a
// one-sample jump to full level wherever an LFO crossed its trough.
TEST (ModMatrix, AnAmpRouteReadFromTheParametersScalesWithItsSourceAtZero)
{
    struct Row
    {
        const char* what;
        const char* destination;
        const char* depth;
        int source;
        float value, expectedAmp;
    };
    const Row rows[] = {
        { "mod wheel down", "mod1Target1Dest", "mod1Target1Depth", sourceModWheel, 0.0f, 0.5f },
        { "mod wheel up", "mod1Target1Dest", "mod1Target1Depth", sourceModWheel, 1.0f, 1.0f },
        { "macro at 0", "macro1Target3Dest", "macro1Target3Depth", sourceMacro1, 0.0f, 0.5f },
    };
    for (const auto& row : rows)
    {
        MapSource source;
        // This is set for the macro row too, where it has no effect: none of slot 0's targets has
        // a destination there, so only the macro route reaches the amp.
        source.set ("mod1Source", (float) sourceModWheel);
        source.set (row.destination, (float) destAmp);
        source.set (row.depth, 0.5f);
        ModMatrix matrix;
        matrix.bind (source);
        matrix.updateSnapshot();

        ModMatrixResult result;
        matrix.evaluate (sources (row.source, row.value), result);
        // With a depth of 0.5 the factor runs from 1 - 0.5 + 0.5 * 0 = 0.5 up to 1. A snapshot may
        // therefore not drop a route because its source is at 0, only because its depth or
        // destination is.
        EXPECT_NEAR (result.ampFactor, row.expectedAmp, 1.0e-6f) << row.what;
    }
}

// A snapshot after a snapshot takes up whichever single parameter moved in between, and a
// route set directly gives way to the parameters at the next snapshot.
TEST (ModMatrix, EachSnapshotTakesUpWhatMovedSinceTheLast)
{
    // A single parameter's move and a predicate that tells whether the matrix has taken it up. The
    // predicate must be false for the starting values set below and true after the move.
    struct Case
    {
        const char* id;
        float value;
        std::function<bool (const ModMatrix&)> taken;
    };
    const Case cases[] = {
        { "mod1Source", 4.0f, [] (const ModMatrix& m) { return m.getSlot (0).source == 4; } },
        { "matrix2Mode", 2.0f, [] (const ModMatrix& m) { return m.getSlot (1).mode == 2; } },
        { "matrix8Curve", 1.0f, [] (const ModMatrix& m) { return m.getSlot (7).curve == 1; } },
        { "mod1Target1Dest", 14.0f, [] (const ModMatrix& m) { return m.getSlot (0).targets[0].destination == destResonance; } },
        { "mod1Target1Depth", -0.25f, [] (const ModMatrix& m) { return m.getSlot (0).targets[0].depth == -0.25f; } },
        { "mod8Target8Depth", 0.0f, [] (const ModMatrix& m) { return m.getSlot (7).numActiveTargets == 0; } },
        { "macro4Target8Depth", 0.75f, [] (const ModMatrix& m) { return m.getMacroRoute (3).targets[0].depth == 0.75f; } },
        { "macro4Target8Dest", 0.0f, [] (const ModMatrix& m) { return m.getMacroRoute (3).numActiveTargets == 0; } },
    };
    for (const auto& c : cases)
    {
        // Each start value differs from the one its case moves to. The eighth targets are the only
        // active ones of their routes, so the predicates look for them at index 0. Slot 7 gets no
        // source, which reads as 0, and its target still counts as active.
        MapSource source;
        source.set ("mod1Source", 2.0f);
        source.set ("matrix2Mode", 0.0f);
        source.set ("matrix8Curve", 0.0f);
        source.set ("mod1Target1Dest", 1.0f);
        source.set ("mod1Target1Depth", 0.5f);
        source.set ("mod8Target8Dest", 1.0f);
        source.set ("mod8Target8Depth", 0.5f);
        source.set ("macro4Target8Dest", 1.0f);
        source.set ("macro4Target8Depth", 0.5f);
        ModMatrix matrix;
        matrix.bind (source);
        matrix.updateSnapshot();
        // A second snapshot with nothing moved comes in between, so the change has to be noticed
        // against an idle snapshot as well as the first one.
        matrix.updateSnapshot();
        // Guards against a case that would pass without any update, because its predicate already
        // held.
        ASSERT_FALSE (c.taken (matrix)) << c.id;
        source.set (c.id, c.value);
        matrix.updateSnapshot();
        EXPECT_TRUE (c.taken (matrix)) << c.id;
    }

    // A depth that moves while its target is off counts once the target is on: the snapshot
    // may pass over it while off, but not keep the depth it had then.
    {
        MapSource source;
        source.set ("mod2Source", 5.0f);
        source.set ("mod2Target3Dest", 0.0f);
        source.set ("mod2Target3Depth", 0.0f);
        source.set ("macro2Target3Dest", 2.0f);
        source.set ("macro2Target3Depth", 0.5f);
        ModMatrix matrix;
        matrix.bind (source);
        matrix.updateSnapshot();
        // The two routes cover both ways of being off: the slot's target has been off from the
        // start, while the macro's was on with a depth of 0.5 and is switched off in this same
        // step.
        source.set ("mod2Target3Depth", 0.4f);
        source.set ("macro2Target3Dest", 0.0f);
        matrix.updateSnapshot();
        // Moved only after a snapshot has seen the target off, so a depth kept from before would
        // still be 0.5.
        source.set ("macro2Target3Depth", -0.3f);
        matrix.updateSnapshot();
        EXPECT_EQ (matrix.getSlot (1).numActiveTargets, 0);
        EXPECT_EQ (matrix.getMacroRoute (1).numActiveTargets, 0);
        source.set ("mod2Target3Dest", 1.0f);
        source.set ("macro2Target3Dest", 14.0f);
        // Only the destinations have moved since the last snapshot. Comparing depths with that
        // snapshot alone would find no change, yet 0.4 and -0.3 must appear now.
        matrix.updateSnapshot();
        ASSERT_EQ (matrix.getSlot (1).numActiveTargets, 1);
        EXPECT_EQ (matrix.getSlot (1).targets[0].depth, 0.4f);
        ASSERT_EQ (matrix.getMacroRoute (1).numActiveTargets, 1);
        EXPECT_EQ (matrix.getMacroRoute (1).targets[0].destination, destResonance);
        EXPECT_EQ (matrix.getMacroRoute (1).targets[0].depth, -0.3f);
    }

    MapSource source;
    source.set ("mod1Source", 2.0f);
    ModMatrix matrix;
    matrix.bind (source);
    matrix.updateSnapshot();
    // Replaces the source and adds a target while no parameter moves, so the next snapshot cannot
    // rely on changed parameters alone to know that slot 0 needs reading again.
    matrix.setSlot (0, route (sourceLfo1, matrixUp, curveLinear, { { destCutoff, 1.0f } }));
    ASSERT_EQ (matrix.getSlot (0).source, sourceLfo1);
    matrix.updateSnapshot();
    EXPECT_EQ (matrix.getSlot (0).source, 2);
    // The direct route's target has to go as well as its source: the parameters give slot 0 no
    // destination, so a cutoff target left here would be a mix of both routes.
    EXPECT_EQ (matrix.getSlot (0).numActiveTargets, 0);
}
