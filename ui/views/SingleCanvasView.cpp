/*
 * Builds the Sound page's cards once, in the constructor, and holds them in an array indexed by
 * slot. That index also picks each card's rectangle from the grid in resized, and its card in
 * getCard. The cards are built from the processor reference, so the processor must outlive this
 * view.
 */
#include "SingleCanvasView.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/EnvelopesPanel.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/MacroInlineStrip.h"
#include "ui/widgets/NoiseCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/OscRelationHub.h"
#include "ui/widgets/SubCard.h"
#include "ui/widgets/VoiceFilterPanel.h"

namespace quarlow::ui::views
{
SingleCanvasView::SingleCanvasView (QuarlowAudioProcessor& p) : processor (p)
{
    getProperties().set ("quarlowHierarchyTier", "secondary");
    setFillColour (token (Token::bgSurface));
    setBorderColour (token (Token::borderHair).withAlpha (0.54f));
    setBorderWidth (1.0f);
    setPadding (0);
    cards[(size_t) SoundCanvasSlot::osc1] = std::make_unique<widgets::OscCard> (processor, 1);
    cards[(size_t) SoundCanvasSlot::centrePanel] = std::make_unique<widgets::CentrePanel> (processor);
    cards[(size_t) SoundCanvasSlot::osc2] = std::make_unique<widgets::OscCard> (processor, 2);
    cards[(size_t) SoundCanvasSlot::sub] = std::make_unique<widgets::SubCard> (processor);
    cards[(size_t) SoundCanvasSlot::noise] = std::make_unique<widgets::NoiseCard> (processor);
    cards[(size_t) SoundCanvasSlot::voiceFilter] = std::make_unique<widgets::VoiceFilterPanel> (processor.apvts, processor);
    cards[(size_t) SoundCanvasSlot::drive] = std::make_unique<widgets::DriveCard> (processor.apvts, processor);
    cards[(size_t) SoundCanvasSlot::envelopes] = std::make_unique<widgets::EnvelopesPanel> (processor.apvts, processor);
    cards[(size_t) SoundCanvasSlot::lfo] = std::make_unique<widgets::LfoCard> (processor.apvts, processor);
    cards[(size_t) SoundCanvasSlot::macroStrip] = std::make_unique<widgets::MacroInlineStrip> (processor);
    // Child order follows the slots, whatever order the cards were made in.
    for (auto& card : cards)
        if (card != nullptr)
            addAndMakeVisible (*card);
}

SingleCanvasView::~SingleCanvasView()
{
    // The cards go in reverse order of their making.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        it->reset();
}

juce::Component* SingleCanvasView::getCard (SoundCanvasSlot slot) const noexcept
{
    const auto index = (size_t) slot;
    // The count value, or any other number outside the array, gives null instead of reading past
    // its end.
    return index < cards.size() ? cards[index].get() : nullptr;
}

void SingleCanvasView::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // The rectangles come from the grid alone and do not stretch with this view: the second
    // oscillator card lands at x = 672, 440 wide and 216 high.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i] != nullptr)
            cards[i]->setBounds (soundCanvasSlotBounds ((SoundCanvasSlot) i));
}

juce::Rectangle<int> SingleCanvasView::getCutoffKnobBounds() const
{
    auto* filter = dynamic_cast<widgets::VoiceFilterPanel*> (getCard (SoundCanvasSlot::voiceFilter));
    if (filter == nullptr)
        return {};
    const auto knob = filter->getCutoffKnobBounds();
    // The knob's rectangle is relative to the filter card, so the card's position is added: with
    // the card at (0, 224), a knob at (10, 20) becomes (10, 244).
    return knob.isEmpty() ? knob : knob + filter->getPosition();
}
} // namespace quarlow::ui::views
