/*
 * Carries values both ways between a parameter and its control, converting between the parameter's
 * range and 0 to 1. An edit sent from the control also comes back through the listener, so
 * updateControl must accept a value that it already shows.
 */
#include "ParameterBinding.h"

namespace tessik::widgets
{
ParameterBinding::ParameterBinding (juce::RangedAudioParameter& p, std::function<void (float)> update,
                                    juce::UndoManager* um)
    : parameter (p), undoManager (um), updateControl (std::move (update)),
      pending (std::make_shared<PendingParameterChanges> (juce::StringArray { p.getParameterID() },
                                                          [this] (const juce::String&) { this->update (parameter.getValue()); }))
{
    // Registered with the pump before listening starts, so a change made at once from another
    // thread can be delivered.
    parameter_change_pump::add (pending);
    parameter.addListener (this);
}

ParameterBinding::~ParameterBinding()
{
    // Removal waits for a change call in progress on another thread, so none outlives this.
    parameter.removeListener (this);
    // A delivery in progress may still hold this entry after its removal; detaching first drops
    // the callback, which points to this object.
    pending->detach();
    parameter_change_pump::remove (pending.get());
}

void ParameterBinding::sendInitialUpdate()
{
    update (parameter.getValue());
}

void ParameterBinding::setValueAsCompleteGesture (float newValue)
{
    const auto normalised = parameter.convertTo0to1 (newValue);
    // Returning before the gesture keeps an unchanged value from starting an empty undo step.
    if (parameter.getValue() == normalised)
        return;
    beginGesture();
    parameter.setValueNotifyingHost (normalised);
    endGesture();
}

void ParameterBinding::beginGesture()
{
    // Started once per gesture, so a whole drag is undone in one step. Each call needs a matching
    // endGesture.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void ParameterBinding::setValueAsPartOfGesture (float newValue)
{
    const auto normalised = parameter.convertTo0to1 (newValue);
    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void ParameterBinding::endGesture()
{
    parameter.endChangeGesture();
}

void ParameterBinding::parameterValueChanged (int, float newValue)
{
    // Asks only whether this is the message thread: neither creates the message manager nor locks.
    if (juce::MessageManager::existsAndIsCurrentThread())
        update (newValue);
    else
        pending->markChanged (0);
}

void ParameterBinding::update (float normalisedValue)
{
    if (updateControl)
        updateControl (parameter.convertFrom0to1 (normalisedValue));
}
} // namespace tessik::widgets
