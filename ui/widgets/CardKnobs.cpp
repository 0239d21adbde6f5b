#include "CardKnobs.h"

#include <array>

namespace quarlow::ui::widgets
{
std::unique_ptr<tessik::widgets::Knob> makeKnob (const juce::String& label, ValueFormatter formatter, int size, bool bipolar,
                                                 bool modulated)
{
    auto knob = std::make_unique<tessik::widgets::Knob> (size, bipolar, modulated);
    knob->setLabel (label);
    if (formatter)
        knob->setValueFormatter (std::move (formatter));
    return knob;
}

std::unique_ptr<tessik::widgets::Knob> makeDefaultKnob (const juce::String& label, ValueFormatter formatter)
{
    return makeKnob (label, std::move (formatter), 0, false, false);
}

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

const std::array<DetentGroup, 6>& detentGroups()
{
    static const std::array<DetentGroup, 6> groups { {
        { { "outputGain", "osc1Level", "osc2Level", "driveGain", "postEqTilt", "filterEnvAmount", "limiterCeilingDb" }, { 0.0, 0.5, 0.82 } },
        { { "osc1Semitone", "osc2Semitone", "subSemitone" }, { 0.0, 0.5, 0.82 } },
        { { "osc1Fine", "osc2Fine", "subFine", "osc2Detune" }, { 0.0, 1.25, 0.82 } },
        { { "osc2PhaseOffset", "lfo1Phase" }, { 0.0, 3.0, 0.78 } },
        { { "osc2DetuneHz" }, { 0.0, 0.35, 0.82 } },
        { { "driveMix", "mbdMix", "modFxMix", "delayMix", "reverbMix", "crushMix", "phaseMix" }, { 0.5, 0.04, 0.76 } },
    } };
    return groups;
}
} // namespace

std::vector<tessik::widgets::Knob::Detent> knobDetentsFor (const juce::String& parameterId)
{
    for (const auto& group : detentGroups())
        for (const auto* id : group.ids)
            if (parameterId == id)
                return { group.detent };
    return {};
}
} // namespace quarlow::ui::widgets
