#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::layout
{
// Where the editor's parts sit in its base design of 1368 by 904 pixels.
inline const juce::Rectangle<int> headerBounds { 16, 16, 1336, 32 };
inline const juce::Rectangle<int> workspaceBounds { 16, 64, 1336, 776 };
inline const juce::Rectangle<int> footerBounds { 16, 856, 1336, 32 };
inline const juce::Rectangle<int> settingsPanelBounds { 912, 64, 440, 776 };
inline const juce::Rectangle<int> helpPanelBounds { 932, 64, 420, 776 };
} // namespace quarlow::ui::layout
