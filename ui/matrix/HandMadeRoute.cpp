/*
 * Looks the route up, assigns it and then runs the registry's callback while one ScopedUndoStep is
 * alive; a failed assignment skips the callback.
 */
#include "HandMadeRoute.h"

#include "ControlRegistry.h"
#include "RouteOperations.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"

namespace quarlow::ui::matrix
{
bool assignRouteByHand (QuarlowAudioProcessor& processor, ControlRegistry& registry, int source, int destination)
{
    ScopedUndoStep step (processor.undoSteps);
    // Asked before assigning: afterwards the route would be found either way.
    const bool isNew = findRouteSlot (processor, source, destination) == 0;
    if (! assignRoute (processor, source, destination))
        return false;
    step.recordSoFar();
    if (registry.onRouteMadeByHand)
        registry.onRouteMadeByHand (source, destination, isNew);
    return true;
}
} // namespace quarlow::ui::matrix
