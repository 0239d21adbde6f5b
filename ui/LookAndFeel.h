#pragma once

#include "tessik/widgets/ChoiceDropdownStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// The component properties by which dropdowns ask for a compact or a header combo box.
using tessik::widgets::compactChoiceProperty;
using tessik::widgets::compactChoicePropertyAlt;
using tessik::widgets::headerChoiceProperty;

// The program's drawing style: control backgrounds through paintControlSurface, the type scale
// for every font, labels and button texts in upper case.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Registers the framework colours from the tokens as they are now.
    LookAndFeel();

    // Registers them again from the tokens; every theme application calls it, or scroll bars,
    // menus, tooltips and text fields kept the colours of the look the editor opened with.
    void takeColoursFromTokens();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

    // The geometry of a combo box's arrow zone: its width and the chevron's distance from the
    // right edge, plus where its text label sits.
    struct ComboGeometry
    {
        int arrowZoneWidth;
        int chevronOffset;
        int textX;
        int textWidthReduction;
    };
    static ComboGeometry comboGeometry (const juce::ComboBox& box);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace quarlow::ui
