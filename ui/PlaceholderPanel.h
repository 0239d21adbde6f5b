#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// Holds the place of a part of the editor that is not built yet: a framed surface with the
// part's name, which can take keyboard focus as the real part will.
class PlaceholderPanel : public juce::Component
{
public:
    explicit PlaceholderPanel (const juce::String& partName);

    void paint (juce::Graphics& g) override;
};
} // namespace quarlow::ui
