#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::ui::widgets
{
// One rack of the Effects page: a titled band over effect cards side by side, with arrows showing
// the signal's way from each card to the next. It shows the cards, it does not own them.
class FxRackSection : public juce::Component
{
public:
    explicit FxRackSection (const juce::String& title);
    ~FxRackSection() override;

    void setCards (const std::vector<juce::Component*>& newCards);
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // The cards that still exist, in order.
    std::vector<juce::Component*> liveCards() const;

    juce::Label titleLabel;
    std::vector<juce::Component::SafePointer<juce::Component>> cards;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxRackSection)
};
} // namespace quarlow::ui::widgets
