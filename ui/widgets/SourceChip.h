#pragma once

#include "tessik/widgets/SourceChip.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow::ui::widgets
{
// The chip of one modulation source in its theme colour. Dragging it lights every control wired
// in its editor; clicking it runs the owner's action, or else opens the source's menu of wired
// destinations when it knows the parameter tree.
class SourceChip : public tessik::widgets::SourceChip
{
public:
    SourceChip (juce::String sourceId, juce::String label);
    ~SourceChip() override;

    void setSource (juce::String sourceId, juce::String label, juce::String detail, bool isEmpty);
    void setOnActivate (std::function<void()> action) { onActivate = std::move (action); }
    void setParameterTree (juce::AudioProcessorValueTreeState* tree) { parameterTree = tree; }

    // The colour of the source an id names, "accent.primary" for any other id.
    static juce::Colour colourFor (const juce::String& sourceId);

private:
    void activated();

    juce::AudioProcessorValueTreeState* parameterTree = nullptr;
    std::function<void()> onActivate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceChip)
};
} // namespace quarlow::ui::widgets
