#pragma once

#include "ComboBoxParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// A themed combo box: its background is the menu-choice control surface, its text the
// framework's own label; it can bind itself to a choice parameter. A box that would otherwise
// read as a plain label can ask for the look-and-feel's drawing instead, arrow included.
class ComboBox : public juce::ComboBox
{
public:
    ComboBox();
    ~ComboBox() override;

    // Binds the box to the parameter, replacing any earlier binding.
    void attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

    // On: painted by the look-and-feel (surface, arrow zone and chevron); off: the flat surface.
    void setShowsArrow (bool shouldShowArrow);
    bool showsArrow() const noexcept { return arrowShown; }

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<ComboBoxParameterBinding> attachment;
    bool arrowShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox)
};
} // namespace tessik::widgets
