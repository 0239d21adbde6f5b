/*
 * Turns the raw parameter floats into the settings the sequencer and arpeggiator work with. The
 * pointers are bound first; read then copies the atomics into a plain set of values, and
 * updatePerformParameters makes those finite, truncates the whole-number ones and limits most of
 * them before storing them in the state. Until bind has run, all pointers are null and read
 * answers the defaults.
 */
#include "PerformParameters.h"
#include "parameters/ParameterTable.h"
#include "PerformState.h"
#include "ScaleQuantiser.h"

#include <algorithm>
#include <cmath>

namespace quarlow
{
namespace
{
// Leaves value untouched when there is no source or its content is not finite, so the caller must
// pass a field that already holds its default.
void readInto (float& value, const std::atomic<float>* source) noexcept
{
    if (source == nullptr)
        return;
    const float raw = source->load (std::memory_order_relaxed);
    if (std::isfinite (raw))
        value = raw;
}

// Truncation toward zero that stays defined for any finite float.
int integerOf (float value) noexcept
{
    // Converting a float beyond int's range is undefined, hence the clamp before the cast. A NaN
    // would pass through clamp, so callers hand in sanitised values. 2.9 gives 2 and -2.9 gives
    // -2.
    return static_cast<int> (std::clamp (value, -1.0e6f, 1.0e6f));
}

float finiteOr (float value, float fallback) noexcept { return std::isfinite (value) ? value : fallback; }

// A value that is not a number reads as the parameter's missing value.
PerformParameterValues sanitised (const PerformParameterValues& v) noexcept
{
    // d supplies the fallbacks from the member initialisers, so the defaults are kept in one
    // place. The check is repeated after read because updatePerformParameters also accepts values
    // that did not come from there.
    const PerformParameterValues d;
    PerformParameterValues r;
    r.keyRoot = finiteOr (v.keyRoot, d.keyRoot);
    r.keyScale = finiteOr (v.keyScale, d.keyScale);
    r.performMode = finiteOr (v.performMode, d.performMode);
    r.holdReleaseMode = finiteOr (v.holdReleaseMode, d.holdReleaseMode);
    r.seqRetrigger = finiteOr (v.seqRetrigger, d.seqRetrigger);
    r.patternRoot = finiteOr (v.patternRoot, d.patternRoot);
    r.patternSyncDiv = finiteOr (v.patternSyncDiv, d.patternSyncDiv);
    r.arpMode = finiteOr (v.arpMode, d.arpMode);
    r.arpRate = finiteOr (v.arpRate, d.arpRate);
    r.arpOctaves = finiteOr (v.arpOctaves, d.arpOctaves);
    r.arpGate = finiteOr (v.arpGate, d.arpGate);
    r.arpSwing = finiteOr (v.arpSwing, d.arpSwing);
    return r;
}
} // namespace

PerformParameterPointers PerformParameterPointers::bind (juce::AudioProcessorValueTreeState& tree)
{
    PerformParameterPointers p;
    p.keyRoot = tree.getRawParameterValue (params::keyRoot.id);
    p.keyScale = tree.getRawParameterValue (params::keyScale.id);
    p.performMode = tree.getRawParameterValue (params::performMode.id);
    p.holdReleaseMode = tree.getRawParameterValue (params::holdReleaseMode.id);
    p.seqRetrigger = tree.getRawParameterValue (params::seqRetrigger.id);
    p.patternRoot = tree.getRawParameterValue (params::patternRoot.id);
    p.patternSyncDiv = tree.getRawParameterValue (params::patternSyncDiv.id);
    p.arpMode = tree.getRawParameterValue (params::arpMode.id);
    p.arpRate = tree.getRawParameterValue (params::arpRate.id);
    p.arpOctaves = tree.getRawParameterValue (params::arpOctaves.id);
    p.arpGate = tree.getRawParameterValue (params::arpGate.id);
    p.arpSwing = tree.getRawParameterValue (params::arpSwing.id);
    return p;
}

PerformParameterValues PerformParameterPointers::read() const noexcept
{
    PerformParameterValues v;
    readInto (v.keyRoot, keyRoot);
    readInto (v.keyScale, keyScale);
    readInto (v.performMode, performMode);
    readInto (v.holdReleaseMode, holdReleaseMode);
    readInto (v.seqRetrigger, seqRetrigger);
    readInto (v.patternRoot, patternRoot);
    readInto (v.patternSyncDiv, patternSyncDiv);
    readInto (v.arpMode, arpMode);
    readInto (v.arpRate, arpRate);
    readInto (v.arpOctaves, arpOctaves);
    readInto (v.arpGate, arpGate);
    readInto (v.arpSwing, arpSwing);
    return v;
}

void updatePerformParameters (PerformState& s, const PerformParameterValues& values) noexcept
{
    const auto v = sanitised (values);
    s.performMode = integerOf (v.performMode);
    s.holdReleaseMode = integerOf (v.holdReleaseMode);
    // The switch is a float, so anything above the midpoint counts as on.
    s.retrigger = v.seqRetrigger > 0.5f;
    // With the root and the top key both in 0 to 127, the sequencer's transpose stays within -127
    // to 127.
    s.patternRoot = std::clamp (integerOf (v.patternRoot), 0, 127);
    s.patternDivision = std::clamp (integerOf (v.patternSyncDiv), 0, 6);
    s.arpDivision = std::clamp (integerOf (v.arpRate), 0, 6);
    // Not clamped: for an unknown mode chooseNote falls to its default case and plays index 0.
    s.arpMode = integerOf (v.arpMode);
    // At least 1, since chooseNote passes this count to nextInt as a range.
    s.arpOctaves = std::clamp (integerOf (v.arpOctaves), 1, 4);
    s.arpGate = std::clamp (v.arpGate, 0.05f, 1.0f);
    // The limit keeps the shortened gap positive: at 0.75 the two gaps are 1.375 and 0.625 steps.
    s.arpSwing = std::clamp (v.arpSwing, 0.0f, 0.75f);
    // The remainder of a negative number is negative in C++, so 12 is added and the remainder
    // taken again: -1 becomes 11, and 12 becomes 0.
    s.keyRoot = ((integerOf (v.keyRoot) % 12) + 12) % 12;
    s.scaleMask = static_cast<std::uint16_t> (scaleMaskForIndex (integerOf (v.keyScale)));
}
} // namespace quarlow
