#pragma once

#include "AudibleSetting.h"
#include "LfoPreviewStrip.h"
#include "LfoSyncSegmentedControl.h"
#include "PowerToggleButton.h"

#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/ScrubField.h"
#include "tessik/widgets/SectionFrame.h"
#include "tessik/widgets/SectionTitle.h"

#include <memory>
#include <optional>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The LFO 1 card of the Sound page: a power toggle that takes the depth to 0 and back to the last
// depth that could be heard, SYNC/RATE,
// shape, rate, depth and start phase above the LFO's animated preview.
class LfoCard : public tessik::widgets::SectionFrame
{
public:
    LfoCard (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor);
    ~LfoCard() override;

    void applyPowerState (bool off);
    void refreshPowerFromDepth();
    void togglePower();

    bool getIsOff() const noexcept { return isOff; }
    float getRememberedDepth() const noexcept { return rememberedDepth.settingToRestore(); }
    tessik::widgets::SectionTitle& getTitleRow() noexcept { return *title; }
    primitives::PowerToggleButton& getPowerButton() noexcept { return *powerButton; }
    LfoPreviewStrip& getPreviewStrip() noexcept { return *previewStrip; }
    LfoSyncSegmentedControl* getSyncControl() noexcept { return syncControl.get(); }
    tessik::widgets::ChoiceDropdown& getShapeDropdown() noexcept { return *shapeDropdown; }
    tessik::widgets::ScrubField& getRateField() noexcept { return *rateField; }
    tessik::widgets::ScrubField& getDepthField() noexcept { return *depthField; }
    tessik::widgets::ScrubField& getPhaseField() noexcept { return *phaseField; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:

    juce::AudioProcessorValueTreeState& apvts;
    std::unique_ptr<tessik::widgets::SectionTitle> title;
    std::unique_ptr<primitives::PowerToggleButton> powerButton;
    std::unique_ptr<LfoPreviewStrip> previewStrip;
    std::unique_ptr<LfoSyncSegmentedControl> syncControl;
    std::unique_ptr<tessik::widgets::ChoiceDropdown> shapeDropdown;
    std::unique_ptr<tessik::widgets::ScrubField> rateField, depthField, phaseField;
    std::unique_ptr<tessik::widgets::AsyncParamListener> depthListener;
    AudibleSetting rememberedDepth;
    bool isOff = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoCard)
};

// The LFO rate: a tempo division ("1/8") while params::lfo1Sync is on, else hertz ("2.50 Hz", "12.0 Hz").
juce::String lfoRateText (const juce::AudioProcessorValueTreeState& tree, double hz);
// The rate a typed or pasted text stands for: a tempo division's own rate while synced, else the
// text read as hertz; nothing for a text that names no rate.
std::optional<double> lfoRateFromText (const juce::AudioProcessorValueTreeState& tree, const juce::String& text);
// Start phase in whole degrees: "-90°".
juce::String lfoPhaseText (double degrees);
} // namespace quarlow::ui::widgets
