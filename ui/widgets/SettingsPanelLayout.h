#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace quarlow::ui::widgets
{
// Where the settings panel's parts go; plain rectangles so that the layout is testable alone.
struct SettingsPanelFrameLayout
{
    juce::Rectangle<int> header, close, subtitle, viewport;
};

SettingsPanelFrameLayout layoutSettingsPanel (juce::Rectangle<int> bounds);

// The body's size in its viewport: the viewport's width (less the scroll bar when it scrolls)
// and at least the body's minimum height.
constexpr int settingsBodyMinHeight = 1288;
constexpr int settingsScrollBarThickness = 8;
juce::Rectangle<int> settingsBodyBounds (juce::Rectangle<int> viewport);

struct SettingsBodyLayout
{
    std::vector<int> dividers; // y of the line above each section
    std::array<juce::Rectangle<int>, 4> headers;

    // DISPLAY
    juce::Rectangle<int> scaleLabel, tooltipsLabel;
    std::array<juce::Rectangle<int>, 4> scaleTabs;
    std::array<juce::Rectangle<int>, 2> tooltipTabs;
    // APPEARANCE
    juce::Rectangle<int> modeLabel, themeLabel, themeBox, importButton, themesFolderButton, adjustLabel, brightness,
        contrast, resetButton;
    std::array<juce::Rectangle<int>, 3> modeTabs;
    // PRESETS
    juce::Rectangle<int> presetsLabel, presetFolderButton, dialogsLabel, resetWarningsButton;
    // ABOUT
    juce::Rectangle<int> versionLabel, frameworkLabel;
};

SettingsBodyLayout layoutSettingsBody (juce::Rectangle<int> bounds);

// Splits a row into equal cells with the gap between them; the last takes what is left.
std::vector<juce::Rectangle<int>> splitRow (juce::Rectangle<int> row, int cells, int gap);
} // namespace quarlow::ui::widgets
