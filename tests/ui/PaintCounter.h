#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace quarlow::test
{
// Counts the paints of the component it is put in: a see-through child of one pixel in its corner
// that takes no clicks. A count that goes up shows a frame was drawn, for a test that checks what
// drawing does (or does not) bring about. The count is atomic: an OpenGL context paints on a
// thread of its own.
class PaintCounter : public juce::Component
{
public:
    explicit PaintCounter (juce::Component& inside)
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
        inside.addAndMakeVisible (*this);
        setBounds (0, 0, 1, 1);
    }

    ~PaintCounter() override
    {
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }

    void paint (juce::Graphics&) override { ++paints; }

    int count() const noexcept { return paints.load(); }

    // Asks for a frame and waits until one was drawn; false when none comes by the deadline.
    bool waitForAFrame()
    {
        const int before = count();
        if (auto* parent = getParentComponent())
            parent->repaint();
        return pumpMessagesUntil ([this, before] { return count() > before; });
    }

private:
    std::atomic<int> paints { 0 };
};
} // namespace quarlow::test
