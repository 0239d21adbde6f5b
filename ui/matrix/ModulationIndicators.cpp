#include "ModulationIndicators.h"

#include "ControlRegistry.h"
#include "RouteOperations.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/ParameterAccess.h"

#include <cmath>

namespace quarlow::ui::matrix
{
namespace
{
bool isIndex (int d) { return d >= 1 && d < DestinationModulation::size; }
} // namespace

DestinationModulation DestinationModulation::read (QuarlowAudioProcessor& processor)
{
    // One pass over the matrix for all knobs: asking per knob would read the matrix once each.
    DestinationModulation result;
    auto& tree = processor.apvts;
    const auto* live = processor.engine.getLiveModulationValues();

    for (int n = 1; n <= numSlots; ++n)
    {
        if (choiceIndex (tree, slotSourceId (n)) <= 0)
            continue;
        const float a = live != nullptr ? live->get (dsp::LiveModulationValues::firstSlot + n - 1) : 0.0f;
        for (int k = 1; k <= numTargets; ++k)
            if (const int d = choiceIndex (tree, targetDestId (n, k)); isIndex (d))
            {
                result.amount[(size_t) d] += a;
                result.routed[(size_t) d] = true;
            }
    }

    for (int m = 1; m <= numMacros; ++m)
    {
        const float v = processor.getMacroValue (m - 1);
        const bool moved = std::abs (v) > 0.001f;
        for (int k = 1; k <= numTargets; ++k)
        {
            const int d = choiceIndex (tree, macroTargetDestId (m, k));
            if (! isIndex (d))
                continue;
            result.routed[(size_t) d] = true;
            if (moved)
                result.amount[(size_t) d] += getParameterValue (tree, macroTargetDepthId (m, k)) * v;
        }
    }
    return result;
}

bool DestinationModulation::isModulated (int destination) const noexcept
{
    return isIndex (destination) && (std::abs (amount[(size_t) destination]) > 0.001f || routed[(size_t) destination]);
}

double DestinationModulation::ringPosition (int destination) const noexcept
{
    const double t = isIndex (destination) ? amount[(size_t) destination] : 0.0;
    return juce::jlimit (0.0, 1.0, t * 0.5 + 0.5);
}

void refreshModulationIndicators (QuarlowAudioProcessor& processor, ControlRegistry& registry)
{
    registry.pruneKnobs();
    if (registry.knobs.empty())
        return;
    const auto modulation = DestinationModulation::read (processor);
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
        {
            knob->setModulated (modulation.isModulated (entry.destination));
            knob->setModulationPosition (modulation.ringPosition (entry.destination));
        }
}

void highlightDropTargets (ControlRegistry& registry, int source, juce::Colour colour)
{
    registry.pruneKnobs();
    registry.pruneScrubFields();
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->setSourceHighlight (true, colour);
    if (source < 1 || source > 7)
        return;
    for (auto& entry : registry.scrubFields)
        if (auto* field = dynamic_cast<tessik::widgets::ScrubField*> (entry.component.getComponent()))
            field->setSourceHighlight (true, colour);
}

void clearDropHighlights (ControlRegistry& registry)
{
    registry.pruneKnobs();
    registry.pruneScrubFields();
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->setSourceHighlight (false, juce::Colours::transparentBlack);
    for (auto& entry : registry.scrubFields)
        if (auto* field = dynamic_cast<tessik::widgets::ScrubField*> (entry.component.getComponent()))
            field->setSourceHighlight (false, juce::Colours::transparentBlack);
}
} // namespace quarlow::ui::matrix
