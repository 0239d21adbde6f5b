#pragma once

#include "ui/UiTestSupport.h"


namespace quarlow::test
{
// A window with a page that can be hidden, as the workspace hides the pages not in front.
struct PageWindow : juce::Component
{
    juce::Component page;

    explicit PageWindow (juce::Rectangle<int> size = { 0, 0, 600, 300 })
    {
        setBounds (size);
        addAndMakeVisible (page);
        page.setBounds (getLocalBounds());
        addToDesktop (0);
        setVisible (true);
        // The window manager maps the window a little later; until then nothing in it shows.
        pumpMessagesUntil ([this] { return isShowing(); });
    }
    ~PageWindow() override { removeFromDesktop(); }
};
} // namespace quarlow::test
