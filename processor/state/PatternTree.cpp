#include "PatternTree.h"
#include "processor/perform/PatternAccess.h"
#include "processor/perform/PerformState.h"
#include "StateChildren.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quarlow
{
namespace
{
const juce::Identifier patternType { "PATTERN" };
const juce::Identifier stepType { "STEP" };
const juce::Identifier stepCountId { "stepCount" };
const juce::Identifier indexId { "index" };
const juce::Identifier noteId { "note" };
const juce::Identifier tieId { "tie" };
const juce::Identifier accentId { "accent" };
const juce::Identifier velocityId { "vel" };

// A stored number as a double; text that is not a number, or a value that is not finite,
// gives the fallback.
double numberOr (const juce::ValueTree& tree, const juce::Identifier& id, double fallback)
{
    if (! tree.hasProperty (id))
        return fallback;
    const auto& value = tree.getProperty (id);
    double number = fallback;
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.isEmpty() || ! (text.containsOnly ("0123456789+-.eE")))
            return fallback;
        number = text.getDoubleValue();
    }
    else if (value.isBool() || value.isInt() || value.isInt64() || value.isDouble())
    {
        number = static_cast<double> (value);
    }
    return std::isfinite (number) ? number : fallback;
}

int integerOr (const juce::ValueTree& tree, const juce::Identifier& id, int fallback)
{
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int> (std::clamp (std::trunc (numberOr (tree, id, fallback)), lo, hi));
}

bool flagOr (const juce::ValueTree& tree, const juce::Identifier& id, bool fallback)
{
    if (! tree.hasProperty (id))
        return fallback;
    const auto& value = tree.getProperty (id);
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.equalsIgnoreCase ("true"))
            return true;
        if (text.equalsIgnoreCase ("false"))
            return false;
    }
    return numberOr (tree, id, fallback ? 1.0 : 0.0) != 0.0;
}
} // namespace

void writePatternState (const PerformState& state, juce::ValueTree& tree)
{
    removeChildrenOfType (tree, patternType);

    juce::ValueTree pattern (patternType);
    pattern.setProperty (stepCountId, getPatternLength (state), nullptr);
    for (int i = 0; i < maxPatternSteps; ++i)
    {
        // A rest is left out, unless a tie or an accent waits on it for a note placed later.
        const int note = getPatternStepNote (state, i);
        const int flags = getPatternStepFlags (state, i);
        if (note < 0 && flags == 0)
            continue;
        juce::ValueTree step (stepType);
        step.setProperty (indexId, i, nullptr);
        step.setProperty (noteId, std::max (note, -1), nullptr);
        step.setProperty (tieId, (flags & PatternStep::tieFlag) != 0, nullptr);
        step.setProperty (accentId, (flags & PatternStep::accentFlag) != 0, nullptr);
        step.setProperty (velocityId, static_cast<double> (getPatternStepVelocity (state, i)), nullptr);
        pattern.appendChild (step, nullptr);
    }
    tree.appendChild (pattern, nullptr);
}

void readPatternState (PerformState& state, const juce::ValueTree& tree)
{
    // The sequencer may be playing the pattern (a pattern kept across a preset load is read back
    // from its own copy): the whole pattern is gathered first and each step and the length are
    // written once, so it never passes through an empty 16-step loop on the way.
    struct ReadStep
    {
        int note = -1;
        bool tie = false, accent = false;
        float velocity = PatternStep::defaultVelocity;
    };
    std::array<ReadStep, maxPatternSteps> read {};
    int length = 16;

    if (const auto pattern = tree.getChildWithName (patternType); pattern.isValid())
    {
        length = integerOr (pattern, stepCountId, 16);
        for (const auto& step : pattern)
        {
            if (! step.hasType (stepType))
                continue;
            const int index = integerOr (step, indexId, -1);
            const int note = std::max (integerOr (step, noteId, -1), -1);
            if (index < 0 || index >= maxPatternSteps)
                continue;
            const auto velocity = static_cast<float> (numberOr (step, velocityId, PatternStep::defaultVelocity));
            read[static_cast<size_t> (index)] = { note, flagOr (step, tieId, false), flagOr (step, accentId, false), velocity };
        }
    }

    for (int i = 0; i < maxPatternSteps; ++i)
    {
        const auto& r = read[static_cast<size_t> (i)];
        if (r.note < 0 && ! r.tie && ! r.accent)
            state.steps[static_cast<size_t> (i)].clear();
        else
            setPatternStep (state, i, r.note, r.tie, r.accent, r.velocity);
    }
    setPatternLength (state, length);
}
} // namespace quarlow
