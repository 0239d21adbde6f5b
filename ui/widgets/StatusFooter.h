#pragma once

#include "tessik/widgets/SourceChip.h"
#include "tessik/svg_icon/IconPainting.h"
#include "tessik/widgets/IconButton.h"
#include "tessik/widgets/InlineChipReadout.h"
#include "tessik/widgets/Tab.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace quarlow::ui::widgets
{
// The editor's bottom bar: five page tabs, five modulation source chips, the CPU and audio
// readout and the help button. Page choices and help go out through the callbacks; the editor's
// timer pushes the sample rate and the CPU load. Message thread only.
class StatusFooter : public juce::Component
{
public:
    class FooterButton : public tessik::widgets::Tab
    {
    public:
        explicit FooterButton (juce::String tabText);
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        juce::String tooltipText;
        bool isLastInGroup = false;
    };

    explicit StatusFooter (juce::AudioProcessorValueTreeState* parameterTree);
    ~StatusFooter() override;

    std::function<void (int)> onPageSelected;
    std::function<void()> onHelp;
    // Draws the help button's icon; the editor gives the program's info icon.
    tessik::svg_icon::IconPainter helpIcon;

    void setActivePage (int page);
    void setHelpPage (int page);
    void setSampleRate (double hz);
    void setCpuLoad (float percent);
    juce::Rectangle<int> getLfoChipBounds() const;

    int getActivePage() const noexcept { return activePage; }
    FooterButton& tabForPage (int page);
    juce::Button& getHelpButton() noexcept { return helpButton; }
    tessik::widgets::InlineChipReadout& getReadout() noexcept { return statusReadout; }
    tessik::widgets::SourceChip& getSourceChip (int index) { return *sourceChips.at ((size_t) index); }

    // The name a page goes by in the help texts: "Sound" for anything but 1 to 4.
    static juce::String pageName (int page);
    // "44.1 kHz", "48 kHz".
    static juce::String sampleRateText (double hz);
    // The chips' widths for their labels, then their places from x within 432 px (all 32 high).
    static std::array<int, 5> chipWidths (const std::array<juce::String, 5>& labels);
    static std::array<juce::Rectangle<int>, 5> placeChips (const std::array<int, 5>& widths, int x, int y);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void selectPage (int page);
    void refreshReadout();
    std::unique_ptr<tessik::widgets::SourceChip> makeSourceChip (int source, const juce::String& detail);

    double sampleRate = 48000.0;
    float cpuLoad = 0.0f;
    int activePage = 0;
    FooterButton mainTab { "Main" }, performTab { "Perform" }, seqTab { "Seq" }, fxTab { "FX" }, matrixTab { "Matrix" };
    tessik::widgets::IconButton helpButton;
    tessik::widgets::InlineChipReadout statusReadout { juce::String() };
    juce::AudioProcessorValueTreeState* parameterTree;
    std::array<std::unique_ptr<tessik::widgets::SourceChip>, 5> sourceChips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusFooter)
};
} // namespace quarlow::ui::widgets
