#include "RoutingMode.h"

#include "ControlRegistry.h"
#include "ModSources.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "RouteOperations.h"
#include "tessik/widgets/Knob.h"
#include "ui/ParameterAccess.h"

#include <optional>

namespace quarlow::ui::matrix
{
namespace
{
juce::RangedAudioParameter* slotDepthParameter (QuarlowAudioProcessor& processor, int source, int destination)
{
    const int slot = findRouteSlot (processor, source, destination);
    if (slot == 0)
        return nullptr;
    const int target = findTargetInSlot (processor, slot, destination);
    return target > 0 ? processor.apvts.getParameter (targetDepthId (slot, target)) : nullptr;
}
} // namespace

void exitRoutingMode (ControlRegistry& registry)
{
    registry.closeRoutingGesture();
    registry.setRoutingSource (0);
    registry.pruneKnobs();
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->clearRoutingMode();
}

void enterRoutingMode (QuarlowAudioProcessor& processor, int source, ControlRegistry& registry)
{
    if (source <= 0)
    {
        exitRoutingMode (registry);
        return;
    }

    registry.closeRoutingGesture();
    registry.setRoutingSource (source);
    const auto colour = sourceColour (source);
    registry.pruneKnobs();
    auto* registryPtr = &registry;
    auto* processorPtr = &processor;

    for (auto& entry : registry.knobs)
    {
        auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent());
        if (knob == nullptr)
            continue;
        const int destination = entry.destination;

        // The callbacks live in the knob, which the registry's editor owns: both outlive them.
        auto getDepth = [processorPtr, source, destination]
        {
            auto* depth = slotDepthParameter (*processorPtr, source, destination);
            return depth != nullptr ? depth->convertFrom0to1 (depth->getValue()) : 0.0f;
        };
        auto beginEdit = [processorPtr, registryPtr, source, destination]
        {
            if (auto* depth = slotDepthParameter (*processorPtr, source, destination))
                registryPtr->openRoutingGesture (*depth);
        };
        auto setDepth = [processorPtr, registryPtr, source, destination] (float x)
        {
            auto* depth = slotDepthParameter (*processorPtr, source, destination);
            // A drag that makes its route: the route and the depth the drag sets are one edit.
            std::optional<ScopedUndoStep> routeStep;
            if (depth == nullptr)
            {
                routeStep.emplace (processorPtr->undoSteps);
                if (! assignRoute (*processorPtr, source, destination))
                    return;
                depth = slotDepthParameter (*processorPtr, source, destination);
                if (depth == nullptr)
                    return;
            }
            // Every write lies inside a gesture: a drag that began before its route existed, or whose
            // gesture a page change closed under it, opens one here; the drag's end closes it.
            registryPtr->openRoutingGesture (*depth);
            depth->setValueNotifyingHost (depth->convertTo0to1 (juce::jlimit (-1.0f, 1.0f, x)));
        };
        auto endEdit = [registryPtr] { registryPtr->closeRoutingGesture(); };

        knob->setRoutingMode (source, colour, std::move (getDepth), std::move (beginEdit), std::move (setDepth), std::move (endEdit));
    }
}
} // namespace quarlow::ui::matrix
