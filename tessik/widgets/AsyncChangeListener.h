#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A change-broadcaster subscription; the broadcaster already delivers on the message thread
// and coalesces repeated changes, so the callback is called directly. The broadcaster must
// outlive the listener.
class AsyncChangeListener : public juce::ChangeListener
{
public:
    AsyncChangeListener (juce::ChangeBroadcaster& broadcaster, std::function<void()> callback);
    ~AsyncChangeListener() override;

    // A listener that calls fn (component&) while the component is alive and of that type.
    template <typename ComponentType, typename Function>
    static std::unique_ptr<AsyncChangeListener> forComponent (juce::ChangeBroadcaster& broadcaster, ComponentType& component, Function fn)
    {
        juce::Component::SafePointer<juce::Component> safe (&component);
        return std::make_unique<AsyncChangeListener> (broadcaster, [safe, fn]() mutable
                                                      {
                                                          if (auto* target = dynamic_cast<ComponentType*> (safe.getComponent()))
                                                              fn (*target);
                                                      });
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::ChangeBroadcaster* broadcaster;
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (AsyncChangeListener)
};
} // namespace tessik::widgets
