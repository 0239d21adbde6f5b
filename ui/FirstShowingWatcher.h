#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace quarlow::ui
{
// Calls back once, soon after a component first shows on screen: visible, with every parent
// visible, on a window. A component hears nothing of its parents' visibility itself, so the whole
// parent chain is watched. The call comes from the message loop rather than from inside the
// visibility or window change, which may still be under way. Message thread only.
class FirstShowingWatcher : private juce::ComponentMovementWatcher, private juce::AsyncUpdater
{
public:
    FirstShowingWatcher (juce::Component& watched, std::function<void()> onFirstShowing);
    ~FirstShowingWatcher() override;

    bool hasShown() const noexcept { return shown; }

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { lookAgain(); }
    void componentVisibilityChanged() override { lookAgain(); }
    void handleAsyncUpdate() override;
    void lookAgain();

    juce::Component& component;
    std::function<void()> callback;
    bool shown = false;
};
} // namespace quarlow::ui
