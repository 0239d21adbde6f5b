/*
 * Checks the path from the plugin's parameters to the generator's state: bound pointers are read
 * into a set of plain floats, and updatePerformParameters turns those into the integers, flags and
 * limited floats the state holds. The first test feeds that last stage directly with out-of-range
 * values, the second reads pointers bound to nothing, and the third goes the whole way from a real
 * processor.
 */
#include "processor/perform/PerformParameters.h"
#include "processor/perform/PerformState.h"
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <memory>

using namespace quarlow;

// Each row changes one field of a default value set and reads back one field of the state, so a
// failure points to a single conversion.
TEST (PerformParameters, ValuesAreTruncatedAndClampedIntoTheState)
{
    struct Row
    {
        const char* name;
        std::function<void (PerformParameterValues&)> set;
        std::function<int (const PerformState&)> get;
        int expected;
    };
    // NaN compares false with everything, so a plain clamp may let it through; the rows using it
    // expect the parameter's default instead.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Float results are compared as rounded hundredths, so a gate of 0.05 becomes 5. Key roots
    // wrap by octave where other fields clamp: 13 gives 1 and -1 gives 11. The 3.0e30 row matters
    // because converting a float beyond int's range is undefined in C++, so limiting has to come
    // before the conversion.
    const Row rows[] = {
        { "mode truncates", [] (auto& v) { v.performMode = 2.9f; }, [] (auto& s) { return s.performMode; }, 2 },
        { "hold release", [] (auto& v) { v.holdReleaseMode = 1.5f; }, [] (auto& s) { return s.holdReleaseMode; }, 1 },
        { "retrigger on above half", [] (auto& v) { v.seqRetrigger = 0.51f; }, [] (auto& s) { return int (s.retrigger); }, 1 },
        { "retrigger off at half", [] (auto& v) { v.seqRetrigger = 0.5f; }, [] (auto& s) { return int (s.retrigger); }, 0 },
        { "root clamps high", [] (auto& v) { v.patternRoot = 300.0f; }, [] (auto& s) { return s.patternRoot; }, 127 },
        { "root clamps low", [] (auto& v) { v.patternRoot = -3.0f; }, [] (auto& s) { return s.patternRoot; }, 0 },
        { "pattern division", [] (auto& v) { v.patternSyncDiv = 9.0f; }, [] (auto& s) { return s.patternDivision; }, 6 },
        { "arp division", [] (auto& v) { v.arpRate = -1.0f; }, [] (auto& s) { return s.arpDivision; }, 0 },
        { "octaves low", [] (auto& v) { v.arpOctaves = 0.0f; }, [] (auto& s) { return s.arpOctaves; }, 1 },
        { "octaves high", [] (auto& v) { v.arpOctaves = 7.0f; }, [] (auto& s) { return s.arpOctaves; }, 4 },
        { "gate floor", [] (auto& v) { v.arpGate = 0.0f; }, [] (auto& s) { return int (s.arpGate * 100.0f + 0.5f); }, 5 },
        { "swing ceiling", [] (auto& v) { v.arpSwing = 2.0f; }, [] (auto& s) { return int (s.arpSwing * 100.0f + 0.5f); }, 75 },
        { "key wraps up", [] (auto& v) { v.keyRoot = 13.0f; }, [] (auto& s) { return s.keyRoot; }, 1 },
        { "key wraps negative", [] (auto& v) { v.keyRoot = -1.0f; }, [] (auto& s) { return s.keyRoot; }, 11 },
        { "scale", [] (auto& v) { v.keyScale = 1.0f; }, [] (auto& s) { return int (s.scaleMask); }, 0xAB5 },
        { "unknown scale", [] (auto& v) { v.keyScale = 40.0f; }, [] (auto& s) { return int (s.scaleMask); }, 0xFFF },
        { "nan mode", [nan] (auto& v) { v.performMode = nan; }, [] (auto& s) { return s.performMode; }, 0 },
        { "nan root", [nan] (auto& v) { v.patternRoot = nan; }, [] (auto& s) { return s.patternRoot; }, 60 },
        { "nan gate", [nan] (auto& v) { v.arpGate = nan; }, [] (auto& s) { return int (s.arpGate * 100.0f + 0.5f); }, 50 },
        { "huge octaves", [] (auto& v) { v.arpOctaves = 3.0e30f; }, [] (auto& s) { return s.arpOctaves; }, 4 },
    };
    for (const auto& row : rows)
    {
        PerformParameterValues values;
        row.set (values);
        auto state = std::make_unique<PerformState>();
        updatePerformParameters (*state, values);
        EXPECT_EQ (row.get (*state), row.expected) << row.name;
    }
}

TEST (PerformParameters, MissingParametersReadAsTheirDefaults)
{
    PerformParameterPointers none;
    auto state = std::make_unique<PerformState>();
    // Set away from the defaults first, so the checks show that the update overwrites old values.
    state->performMode = 2;
    state->patternRoot = 10;
    updatePerformParameters (*state, none.read());
    EXPECT_EQ (state->performMode, 0);
    EXPECT_EQ (state->patternRoot, 60);
    EXPECT_EQ (state->patternDivision, 4);
    EXPECT_EQ (state->arpDivision, 4);
    EXPECT_EQ (state->arpOctaves, 1);
    EXPECT_FLOAT_EQ (state->arpGate, 0.5f);
    EXPECT_EQ (state->scaleMask, 0xFFF);
}

TEST (PerformParameters, BindsToTheProcessorsTwelveParameters)
{
    QuarlowAudioProcessor processor;
    // Bound before the parameters change; the read further down must still see the new values
    // through these pointers.
    const auto p = PerformParameterPointers::bind (processor.apvts);
    for (auto* pointer : { p.keyRoot, p.keyScale, p.performMode, p.holdReleaseMode, p.seqRetrigger, p.patternRoot,
                           p.patternSyncDiv, p.arpMode, p.arpRate, p.arpOctaves, p.arpGate, p.arpSwing })
        EXPECT_NE (pointer, nullptr);

    auto* mode = processor.apvts.getParameter ("performMode");
    // The host side takes normalised values from 0 to 1, so the plain value is converted first.
    mode->setValueNotifyingHost (mode->convertTo0to1 (2.0f));
    auto* octaves = processor.apvts.getParameter ("arpOctaves");
    octaves->setValueNotifyingHost (octaves->convertTo0to1 (3.0f));
    auto state = std::make_unique<PerformState>();
    updatePerformParameters (*state, p.read());
    EXPECT_EQ (state->performMode, 2);
    EXPECT_EQ (state->arpOctaves, 3);
    // Left untouched above, so it must still read as its default; a root mixed up with either
    // changed parameter would show here.
    EXPECT_EQ (state->patternRoot, 60);
}
