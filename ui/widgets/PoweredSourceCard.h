#pragma once

#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/SectionFrame.h"
#include "ui/widgets/AudibleSetting.h"
#include "ui/widgets/PowerToggleButton.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// What the sub and noise cards share: a title, a power toggle that switches the level between -90 dB and the
// last level that could be heard, a dropdown, LEVEL and a second knob, dimmed while the level is off.
class PoweredSourceCard : public tessik::widgets::SectionFrame
{
public:
    ~PoweredSourceCard() override;

    void togglePower();
    void refreshPowerFromLevel();
    void applyPowerState (bool off);

    bool getIsOff() const noexcept { return isOff; }
    float getRememberedLevelDb() const noexcept { return rememberedLevel.settingToRestore(); }
    primitives::PowerToggleButton& getPowerButton() { return *powerButton; }
    tessik::widgets::ChoiceDropdown& getDropdown() { return *dropdown; }
    tessik::widgets::Knob& getLevelKnob() { return *levelKnob; }
    tessik::widgets::Knob& getSecondKnob() { return *secondKnob; }
    juce::Label& getTitleLabel() { return title; }

    void resized() override;

    struct Texts
    {
        juce::String title, accessibleTitle, powerTitle, powerHelp, levelId, levelTooltip, secondId, secondLabel, secondTooltip;
    };

protected:

    PoweredSourceCard (QuarlowAudioProcessor& processor, const Texts& texts, std::unique_ptr<tessik::widgets::ChoiceDropdown> dropdown,
                       std::function<juce::String (double)> levelText, std::function<juce::String (double)> secondText);
    // The last step of construction, once the derived card is complete.
    void applyInitialPowerState();

    juce::AudioProcessorValueTreeState& apvts;
    QuarlowAudioProcessor& processor;

private:
    juce::String levelId;
    juce::Label title;
    std::unique_ptr<primitives::PowerToggleButton> powerButton;
    std::unique_ptr<tessik::widgets::ChoiceDropdown> dropdown;
    std::unique_ptr<tessik::widgets::Knob> levelKnob;
    std::unique_ptr<tessik::widgets::Knob> secondKnob;
    std::unique_ptr<tessik::widgets::AsyncParamListener> levelListener;
    AudibleSetting rememberedLevel;
    bool isOff = false;
};
} // namespace quarlow::ui::widgets
