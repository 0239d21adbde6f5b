#pragma once

#include "FilterResponseStrip.h"

#include "tessik/widgets/BypassablePanel.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The FILTER card of the Sound page: on/off, model, cutoff, resonance and envelope amount above
// the filter's live response.
class VoiceFilterPanel : public tessik::widgets::BypassablePanel
{
public:
    VoiceFilterPanel (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor);
    ~VoiceFilterPanel() override;

    // The cutoff knob's bounds in the panel's coordinates (where the tutorial points).
    juce::Rectangle<int> getCutoffKnobBounds() const;

    FilterResponseStrip& getResponseStrip() noexcept { return *responseStrip; }
    tessik::widgets::BypassToggleChip& getEnableChip() noexcept { return *enableChip; }
    tessik::widgets::ChoiceDropdown& getModelDropdown() noexcept { return *modelDropdown; }
    tessik::widgets::Knob& getCutoffKnob() noexcept { return *cutoffKnob; }
    tessik::widgets::Knob& getResoKnob() noexcept { return *resoKnob; }
    tessik::widgets::ScrubField& getEnvField() noexcept { return *envField; }

    void resized() override;

private:
    juce::AudioProcessorValueTreeState& apvts;
    std::unique_ptr<FilterResponseStrip> responseStrip;
    std::unique_ptr<tessik::widgets::BypassToggleChip> enableChip;
    std::unique_ptr<tessik::widgets::ChoiceDropdown> modelDropdown;
    std::unique_ptr<tessik::widgets::Knob> cutoffKnob;
    std::unique_ptr<tessik::widgets::Knob> resoKnob;
    std::unique_ptr<tessik::widgets::ScrubField> envField;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceFilterPanel)
};

// Value texts of the filter and drive cards.
juce::String cutoffText (double hz);         // "999 Hz", "1.2 kHz"
juce::String envelopeAmountText (double semitones); // "+12.0 st", "0.0 st", "-3.5 st"
} // namespace quarlow::ui::widgets
