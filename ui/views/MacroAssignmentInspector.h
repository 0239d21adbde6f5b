#pragma once

#include "ui/widgets/MacroRow.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The headings of the macro rows' columns, placed in the inspector's heading strip.
struct MacroInspectorHeadings
{
    juce::Rectangle<int> macro, name, targets;
};
MacroInspectorHeadings layoutMacroInspectorHeadings (int width, int stripHeight);

// Where the four macro rows go below the heading strip.
std::array<juce::Rectangle<int>, 4> layoutMacroInspectorRows (juce::Rectangle<int> bounds);

// Four macro rows under a heading strip, in which the macros' targets are assigned.
class MacroAssignmentInspector : public juce::Component
{
public:
    explicit MacroAssignmentInspector (QuarlowAudioProcessor& processor);
    ~MacroAssignmentInspector() override;

    void refreshRows();
    MacroRow& getRow (int macroIndex) { return *rows[(size_t) juce::jlimit (0, 3, macroIndex)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::array<std::unique_ptr<MacroRow>, 4> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroAssignmentInspector)
};
} // namespace quarlow::ui::widgets
