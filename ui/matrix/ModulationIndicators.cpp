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

RouteParameters::RouteParameters (juce::AudioProcessorValueTreeState& tree)
{
    static_assert (numSlots == 8 && numTargets == 8 && numMacros == 4, "the arrays hold the matrix's slots and targets");
    const auto choice = [&tree] (const juce::String& id) { return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id)); };
    for (int n = 1; n <= numSlots; ++n)
    {
        slotSource[(size_t) n - 1] = choice (slotSourceId (n));
        for (int k = 1; k <= numTargets; ++k)
            slotDest[(size_t) n - 1][(size_t) k - 1] = choice (targetDestId (n, k));
    }
    for (int m = 1; m <= numMacros; ++m)
        for (int k = 1; k <= numTargets; ++k)
        {
            macroDest[(size_t) m - 1][(size_t) k - 1] = choice (macroTargetDestId (m, k));
            macroDepth[(size_t) m - 1][(size_t) k - 1] = tree.getParameter (macroTargetDepthId (m, k));
        }
}

DestinationModulation DestinationModulation::read (QuarlowAudioProcessor& processor)
{
    return read (processor, RouteParameters (processor.apvts));
}

DestinationModulation DestinationModulation::read (QuarlowAudioProcessor& processor, const RouteParameters& parameters)
{
    // One pass over the matrix for all knobs: asking per knob would read the matrix once each.
    DestinationModulation result;
    const auto* live = processor.engine.getLiveModulationValues();
    const auto index = [] (const juce::AudioParameterChoice* c) { return c != nullptr ? c->getIndex() : -1; };

    for (int n = 1; n <= numSlots; ++n)
    {
        if (index (parameters.slotSource[(size_t) n - 1]) <= 0)
            continue;
        const float a = live != nullptr ? live->get (dsp::LiveModulationValues::firstSlot + n - 1) : 0.0f;
        for (int k = 1; k <= numTargets; ++k)
            if (const int d = index (parameters.slotDest[(size_t) n - 1][(size_t) k - 1]); isIndex (d))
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
            const int d = index (parameters.macroDest[(size_t) m - 1][(size_t) k - 1]);
            if (! isIndex (d))
                continue;
            result.routed[(size_t) d] = true;
            if (moved)
                if (auto* depth = parameters.macroDepth[(size_t) m - 1][(size_t) k - 1])
                    result.amount[(size_t) d] += depth->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, depth->getValue())) * v;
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
    refreshModulationIndicators (processor, RouteParameters (processor.apvts), registry);
}

void refreshModulationIndicators (QuarlowAudioProcessor& processor, const RouteParameters& parameters, ControlRegistry& registry)
{
    registry.pruneKnobs();
    if (registry.knobs.empty())
        return;
    const auto modulation = DestinationModulation::read (processor, parameters);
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
