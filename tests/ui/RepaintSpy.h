#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::test
{
// Counts the repaints a component (or any component inside it) asks for, without a window: the
// framework tells a component's cached image of every repaint, so a stand-in one listens there.
// The component owns it from attach on and paints nothing while it is attached; the request
// goes no further up.
class RepaintSpy : public juce::CachedComponentImage
{
public:
    static RepaintSpy& attach (juce::Component& component)
    {
        auto* spy = new RepaintSpy();
        component.setCachedComponentImage (spy);
        spy->reset(); // the framework repaints a component whose cached image changes
        return *spy;
    }

    int requests = 0;
    juce::Rectangle<int> area; // the union of every area asked for
    bool whole = false;        // a repaint of the whole component was asked for

    void reset()
    {
        requests = 0;
        area = {};
        whole = false;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++requests;
        whole = true;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& r) override
    {
        ++requests;
        area = area.isEmpty() ? r : area.getUnion (r);
        return false;
    }
    void releaseResources() override {}
};
} // namespace quarlow::test
