#pragma once

#include "SoundCanvasGrid.h"

#include "tessik/widgets/SectionFrame.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::views
{
// The Sound page: the sound-design cards on a fixed grid. A slot stays empty until its card is
// placed in it; an empty slot takes no room and draws nothing.
class SingleCanvasView : public tessik::widgets::SectionFrame
{
public:
    explicit SingleCanvasView (QuarlowAudioProcessor& processor);
    ~SingleCanvasView() override;

    void resized() override;

    // The card in a slot, or null while the slot is empty.
    juce::Component* getCard (SoundCanvasSlot slot) const noexcept;
    // The filter card's cutoff knob in the canvas's coordinates; empty without a filter card.
    juce::Rectangle<int> getCutoffKnobBounds() const;

private:
    QuarlowAudioProcessor& processor;
    std::array<std::unique_ptr<juce::Component>, (size_t) SoundCanvasSlot::count> cards;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleCanvasView)
};
} // namespace quarlow::ui::views
