#pragma once

#include "DriveThumbnail.h"

#include "tessik/widgets/BypassablePanel.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/Knob.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The DRIVE card of the Sound page: character, amount, feedback and parallel mix above the
// saturation curve. Its enable chip switches the parallel mix off and back to where it was.
class DriveCard : public tessik::widgets::BypassablePanel
{
public:
    DriveCard (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor);
    ~DriveCard() override;

    tessik::widgets::BypassToggleChip& getEnableChip() noexcept { return *enableChip; }
    tessik::widgets::ChoiceDropdown& getModeDropdown() noexcept { return *modeDropdown; }
    DriveThumbnail& getThumbnail() noexcept { return *thumbnail; }
    tessik::widgets::Knob& getAmountKnob() noexcept { return *amountKnob; }
    tessik::widgets::Knob& getFeedbackKnob() noexcept { return *feedbackKnob; }
    tessik::widgets::Knob& getMixKnob() noexcept { return *mixKnob; }

    void resized() override;

private:
    QuarlowAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    std::unique_ptr<tessik::widgets::BypassToggleChip> enableChip;
    std::unique_ptr<tessik::widgets::ChoiceDropdown> modeDropdown;
    std::unique_ptr<DriveThumbnail> thumbnail;
    std::unique_ptr<tessik::widgets::Knob> amountKnob, feedbackKnob, mixKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveCard)
};
} // namespace quarlow::ui::widgets
