#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A label above one control that the caller owns; compact boxes put the control right under the
// label, full boxes leave a margin around it.
class FieldBox : public juce::Component
{
public:
    explicit FieldBox (juce::String label);

    // The previous content is removed from the box, not deleted.
    const juce::String& getLabel() const noexcept { return label; }
    void setContent (juce::Component* content);
    juce::Component* getContent() const noexcept { return content; }

    void setCompact (bool shouldBeCompact);
    bool isCompact() const noexcept { return compact; }

    // Where the label is drawn within the local bounds.
    juce::Rectangle<int> labelArea() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String label;
    juce::Justification labelJustification { juce::Justification::centredLeft };
    juce::Component* content = nullptr;
    bool compact = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldBox)
};
} // namespace tessik::widgets
