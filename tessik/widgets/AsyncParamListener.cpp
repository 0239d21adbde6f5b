/*
 * Hands parameter changes to a callback through a PendingParameterChanges object shared with the
 * pump: parameterChanged marks an id there, and delivery happens from that object, not from this
 * listener.
 */
#include "AsyncParamListener.h"

namespace tessik::widgets
{
AsyncParamListener::AsyncParamListener (juce::AudioProcessorValueTreeState& t, juce::StringArray parameterIds, IdCallback callback)
    : tree (&t), pending (std::make_shared<PendingParameterChanges> (std::move (parameterIds), std::move (callback)))
{
    // Added before any listener is registered, so a change that arrives during the loop already
    // lands in a set the pump knows.
    parameter_change_pump::add (pending);
    for (const auto& id : pending->getIds())
        tree->addParameterListener (id, this);
}

AsyncParamListener::AsyncParamListener (juce::AudioProcessorValueTreeState& t, juce::StringArray parameterIds,
                                        std::function<void()> callback)
    : AsyncParamListener (t, std::move (parameterIds), IdCallback ([cb = std::move (callback)] (const juce::String&)
                                                                   {
                                                                       if (cb)
                                                                           cb();
                                                                   }))
{
}

AsyncParamListener::~AsyncParamListener()
{
    // Removal waits for a change call in progress on another thread, so none outlives this.
    for (const auto& id : pending->getIds())
        tree->removeParameterListener (id, this);
    // Detached after the removals, when parameterChanged can no longer mark it.
    pending->detach();
    parameter_change_pump::remove (pending.get());
}

void AsyncParamListener::parameterChanged (const juce::String& parameterId, float)
{
    // Flags go by position in the id list: with ids { a, b }, a change of b marks index 1.
    pending->markChanged (pending->getIds().indexOf (parameterId));
}
} // namespace tessik::widgets
