#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quarlow::ui::primitives
{
// The round power switch of the sound cards; its toggle state is true while the card's source sounds.
class PowerToggleButton : public juce::Button
{
public:
    PowerToggleButton();

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

// A 24 x 24 toggling power button with its accessible title and (when not empty) help text, marked to keep its
// alpha when its card dims.
std::unique_ptr<PowerToggleButton> makePowerToggle (const juce::String& title, const juce::String& helpText);
} // namespace quarlow::ui::primitives
