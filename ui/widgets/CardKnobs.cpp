/*
 * Builds card knobs, formats their percentages and looks up the snap points of their parameters.
 * Callers create a knob first and then apply the detents found for its parameter id, as the two
 * steps are independent.
 */
#include "CardKnobs.h"
#include "parameters/ParameterTable.h"

#include <array>

namespace quarlow::ui::widgets
{
std::unique_ptr<tessik::widgets::Knob> makeKnob (const juce::String& label, ValueFormatter formatter, int size, bool bipolar,
                                                 bool modulated)
{
    auto knob = std::make_unique<tessik::widgets::Knob> (size, bipolar, modulated);
    knob->setLabel (label);
    // An empty std::function would throw when called, so the knob is left with its own text.
    if (formatter)
        knob->setValueFormatter (std::move (formatter));
    return knob;
}

std::unique_ptr<tessik::widgets::Knob> makeDefaultKnob (const juce::String& label, ValueFormatter formatter)
{
    return makeKnob (label, std::move (formatter), 0, false, false);
}

// Takes a fraction, not a percentage: 0.375 is 37.5, which rounds to its even neighbour and reads
// "38%".
juce::String formatPercent (double value)
{
    // The framework's round-to-int sends halves to the even neighbour (12.5 -> 12).
    return juce::String (juce::roundToInt (value * 100.0)) + "%";
}

namespace
{
struct DetentGroup
{
    std::vector<const char*> ids;
    tessik::widgets::Knob::Detent detent;
};

// One detent serves every id in its group. The table is built on the first call and then shared by
// reference.
const std::array<DetentGroup, 6>& detentGroups()
{
    static const std::array<DetentGroup, 6> groups { {
        { { params::outputGain.id, params::osc1Level.id, params::osc2Level.id, params::driveGain.id, params::postEqTilt.id, params::filterEnvAmount.id, params::limiterCeilingDb.id }, { 0.0, 0.5, 0.82 } },
        { { params::osc1Semitone.id, params::osc2Semitone.id, params::subSemitone.id }, { 0.0, 0.5, 0.82 } },
        { { params::osc1Fine.id, params::osc2Fine.id, params::subFine.id, params::osc2Detune.id }, { 0.0, 1.25, 0.82 } },
        { { params::osc2PhaseOffset.id, params::lfo1Phase.id }, { 0.0, 3.0, 0.78 } },
        { { params::osc2DetuneHz.id }, { 0.0, 0.35, 0.82 } },
        { { params::driveMix.id, params::mbdMix.id, params::modFxMix.id, params::delayMix.id, params::reverbMix.id, params::crushMix.id, params::phaseMix.id }, { 0.5, 0.04, 0.76 } },
    } };
    return groups;
}
} // namespace

std::vector<tessik::widgets::Knob::Detent> knobDetentsFor (const juce::String& parameterId)
{
    // Compares text rather than pointers, and the first match wins, so an id belongs in one group
    // only.
    for (const auto& group : detentGroups())
        for (const auto* id : group.ids)
            if (parameterId == id)
                return { group.detent };
    return {};
}
} // namespace quarlow::ui::widgets
