#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow::ui::widgets
{
// A summary of the selected matrix slot: its source and destination, signed depth, mode and curve.
class MatrixSlotInspector : public juce::Component
{
public:
    MatrixSlotInspector (juce::AudioProcessorValueTreeState& tree, int slot);

    // Clamped to 1..8; repaints on a change.
    void setSlot (int slot);
    int getSlot() const noexcept { return slot; }

    // The texts the inspector shows for its slot, as the Matrix page's rows label them.
    struct Texts
    {
        juce::String heading, route, depth, mode, curve;
        int state = 0;
    };
    Texts describe() const;

    void paint (juce::Graphics& g) override;

private:
    juce::AudioProcessorValueTreeState& tree;
    int slot = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixSlotInspector)
};
} // namespace quarlow::ui::widgets
