#pragma once

#include <optional>

#include "tessik/svg_icon/IconPainting.h"
#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/IconButton.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/PeakLevelMeter.h"
#include "tessik/widgets/PresetNavigator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
// The editor's top bar: menu button, badge and wordmark, preset navigator, A/B and MANAGE, tempo
// and master chips and the output meter. Its buttons only report through the callbacks; the
// editor's timer pushes the meter level and the tempo readout. Message thread only.
class Header : public juce::Component
{
public:
    // The three-bar button that opens the editor's global menu.
    class MenuButton : public tessik::widgets::IconButton
    {
    public:
        MenuButton();
        static void paintBars (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour);
    };

    explicit Header (QuarlowAudioProcessor& processor);
    ~Header() override;

    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onBrowse;
    std::function<void()> onMenu;
    std::function<void (juce::Component&)> onCompare;
    std::function<void (juce::Component&)> onManage;
    // Draws the product logo in the badge; the editor gives the program's icon.
    tessik::svg_icon::IconPainter logoPainter;

    void refreshBpm();
    void setOutputLevel (float db);
    // The place in a named list ("USER"); an index of 0 there shows the list alone, followed by
    // the progress when the list is being read ("USER READING 42%"). The arrows are enabled only
    // while there is a list to step through.
    void setPresetPlace (const juce::String& list, int index, int count, bool canStep = true, const juce::String& progress = {});
    void setPresetName (const juce::String& name);

    tessik::widgets::PresetNavigator& getNavigator() noexcept { return navigator; }
    tessik::widgets::InlineChipSlider& getBpmChip() noexcept { return bpmChip; }
    tessik::widgets::InlineChipSlider& getMasterChip() noexcept { return masterChip; }
    tessik::widgets::PeakLevelMeter& getMeter() noexcept { return meter; }
    juce::Button& getCompareButton() noexcept { return compareButton; }
    juce::Button& getManageButton() noexcept { return manageButton; }
    juce::Button& getMenuButton() noexcept { return menuButton; }

    // Tempo text: one decimal below 100, none from 100 up.
    static juce::String formatTempo (double bpm);
    // Master gain text: "OFF" at -59.5 dB and below, else the level in dB.
    static juce::String formatGain (double db);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    QuarlowAudioProcessor& processor;
    juce::AudioProcessorValueTreeState* tree;
    tessik::widgets::PresetNavigator navigator;
    tessik::widgets::CommandButton compareButton { "A/B", 0 };
    tessik::widgets::CommandButton manageButton { "MANAGE", 0 };
    tessik::widgets::InlineChipSlider bpmChip { "BPM" };
    tessik::widgets::InlineChipSlider masterChip { "MASTER" };
    tessik::widgets::PeakLevelMeter meter;
    MenuButton menuButton;
    std::unique_ptr<tessik::widgets::AsyncParamListener> tempoListener;
    std::optional<bool> shownBpmSync;
    double shownHostTempo = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
} // namespace quarlow::ui
