#pragma once

#include "ParameterChangePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// Turns changes of parameters of the tree into calls on the message thread. A change may come
// from any thread, the audio thread included: there it only raises an atomic flag (no
// allocation, no lock, no message). The message thread delivers raised flags about 60 times a
// second, once per changed id however often it changed meanwhile; the callback reads the value
// fresh, so it always sees the latest one. Nothing is delivered after the listener is destroyed.
class AsyncParamListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    using IdCallback = std::function<void (const juce::String& parameterId)>;

    // Registers for every id, in order. The tree must outlive the listener.
    AsyncParamListener (juce::AudioProcessorValueTreeState& tree, juce::StringArray parameterIds, IdCallback callback);
    AsyncParamListener (juce::AudioProcessorValueTreeState& tree, juce::StringArray parameterIds, std::function<void()> callback);
    ~AsyncParamListener() override;

    // A listener that calls fn (component&) while the component is alive and of that type.
    template <typename ComponentType, typename Function>
    static std::unique_ptr<AsyncParamListener> forComponent (juce::AudioProcessorValueTreeState& tree, juce::StringArray parameterIds,
                                                             ComponentType& component, Function fn)
    {
        juce::Component::SafePointer<juce::Component> safe (&component);
        std::function<void()> callback = [safe, fn]() mutable
        {
            if (auto* target = dynamic_cast<ComponentType*> (safe.getComponent()))
                fn (*target);
        };
        return std::make_unique<AsyncParamListener> (tree, std::move (parameterIds), std::move (callback));
    }

    // The same, passing the id of the parameter that changed: fn (component&, id).
    template <typename ComponentType, typename Function>
    static std::unique_ptr<AsyncParamListener> forComponentWithParameterId (juce::AudioProcessorValueTreeState& tree,
                                                                            juce::StringArray parameterIds, ComponentType& component,
                                                                            Function fn)
    {
        juce::Component::SafePointer<juce::Component> safe (&component);
        IdCallback callback = [safe, fn] (const juce::String& id) mutable
        {
            if (auto* target = dynamic_cast<ComponentType*> (safe.getComponent()))
                fn (*target, id);
        };
        return std::make_unique<AsyncParamListener> (tree, std::move (parameterIds), std::move (callback));
    }

    // The framework's listener call, on the changing thread: raises the id's flag only.
    void parameterChanged (const juce::String& parameterId, float newValue) override;

private:
    juce::AudioProcessorValueTreeState* tree;
    std::shared_ptr<PendingParameterChanges> pending;

    JUCE_DECLARE_NON_COPYABLE (AsyncParamListener)
};
} // namespace tessik::widgets
