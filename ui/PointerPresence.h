#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarlow::ui
{
// Tells whether the pointer is over a component or any of its children, and reports each change.
// Leaving one child for another is no change: a leave is settled only after the enter that may
// follow it has arrived.
class PointerPresence : private juce::MouseListener, private juce::AsyncUpdater
{
public:
    PointerPresence (juce::Component& watched, std::function<void (bool inside)> onChange);
    ~PointerPresence() override;

    bool isInside() const noexcept { return inside; }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;
    void set (bool nowInside);

    juce::Component& watched;
    std::function<void (bool)> onChange;
    bool inside = false;
};
} // namespace quarlow::ui
