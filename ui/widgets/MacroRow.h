#pragma once

#include "tessik/widgets/BipolarBar.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/IconButton.h"
#include "ui/widgets/EditableNameLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// One macro's row in the assignment inspector: its name and its first four targets, each a
// destination button (with its menu) over a signed depth bar, and a clear button for all eight.
class MacroRow : public juce::Component
{
public:
    MacroRow (QuarlowAudioProcessor& processor, int macroIndex);
    ~MacroRow() override;

    // Re-reads name, destinations and depths; leaves a name being typed alone, repaints only on a change.
    void refresh();
    void showDestinationMenu (int target);
    // The menu that showDestinationMenu shows; empty when the target's parameter is missing.
    juce::PopupMenu buildDestinationMenu (int target);
    void clearRouting();

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    tessik::widgets::CommandButton& getTargetButton (int target) { return *targetButtons[(size_t) juce::jlimit (0, 3, target)]; }
    tessik::widgets::BipolarBar& getDepthBar (int target) { return depthBars[(size_t) juce::jlimit (0, 3, target)]; }
    tessik::widgets::IconButton& getClearButton() noexcept { return clearButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void chooseDestination (int target, int index);

    QuarlowAudioProcessor& processor;
    int macroIndex;
    EditableNameLabel nameLabel;
    std::array<std::unique_ptr<tessik::widgets::CommandButton>, 4> targetButtons;
    std::array<tessik::widgets::BipolarBar, 4> depthBars;
    tessik::widgets::IconButton clearButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroRow)
};
} // namespace quarlow::ui::widgets
