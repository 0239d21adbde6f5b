#pragma once

#include "EnvelopeCard.h"

#include "tessik/widgets/ChipButton.h"
#include "tessik/widgets/ScrubField.h"
#include "tessik/widgets/SectionFrame.h"
#include "tessik/widgets/SectionTitle.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The Sound page's envelopes in three columns: AMP with the velocity amount, FILTER, and the
// phase-distortion envelope of one oscillator at a time, picked with the OSC A and OSC B chips.
class EnvelopesPanel : public tessik::widgets::SectionFrame
{
public:
    EnvelopesPanel (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor);
    ~EnvelopesPanel() override;

    // Shows the phase-distortion envelope of oscillator 1 or 2; no parameter records the choice.
    void showOscDcw (int oscillator);

    // Lays the header, then the card(s) in the body, out over a column; returns the header.
    static juce::Rectangle<int> layoutEnvelopeColumn (juce::Rectangle<int> column, juce::Component* first, juce::Component* second = nullptr);

    EnvelopeCard& getAmpCard() noexcept { return *ampCard; }
    EnvelopeCard& getFilterCard() noexcept { return *filterCard; }
    EnvelopeCard& getDcwCard (int oscillator) noexcept { return oscillator == 2 ? *osc2DcwCard : *osc1DcwCard; }
    tessik::widgets::ScrubField& getVelocityField() noexcept { return *velocityField; }
    tessik::widgets::ChipButton& getOscChip (int oscillator) noexcept { return oscillator == 2 ? *oscBChip : *oscAChip; }
    const std::array<juce::Rectangle<int>, 2>& getDividers() const noexcept { return dividers; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<tessik::widgets::SectionTitle> ampTitle, filterTitle, dcwTitle;
    std::unique_ptr<EnvelopeCard> ampCard, filterCard, osc1DcwCard, osc2DcwCard;
    std::unique_ptr<tessik::widgets::ScrubField> velocityField;
    std::unique_ptr<tessik::widgets::ChipButton> oscAChip, oscBChip;
    std::array<juce::Rectangle<int>, 2> dividers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopesPanel)
};
} // namespace quarlow::ui::widgets
