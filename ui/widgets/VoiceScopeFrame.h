#pragma once

#include "VoiceScope.h"
#include "VoiceScopeFrameLayout.h"

namespace quarlow::ui::widgets
{
// A voice scope in a display well, optionally under a three-way OSC 1 / OSC 2 / MIX selector that
// chooses what its preview shows.
class VoiceScopeFrame : public juce::Component
{
public:
    VoiceScopeFrame (QuarlowAudioProcessor& processor, bool showModeSelector);
    ~VoiceScopeFrame() override;

    VoiceScope& getScope() noexcept { return scope; }
    juce::Rectangle<int> getWellBounds() const noexcept { return layout.well; }
    juce::Rectangle<int> getSelectorBounds() const noexcept { return layout.selector; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    VoiceScope scope;
    bool selectorShown;
    VoiceScopeFrameLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceScopeFrame)
};
} // namespace quarlow::ui::widgets
