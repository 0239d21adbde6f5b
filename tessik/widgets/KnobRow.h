#pragma once

#include "SpacingToken.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace tessik::widgets
{
// Spaces up to eight knobs evenly across its width, each centred in its slot at no more than the
// box of its size class (0 to 3, the knob sizes). The caller owns the knobs.
class KnobRow : public juce::Component
{
public:
    static constexpr int maxKnobs = 8;

    explicit KnobRow (int knobSize);

    // Takes the first eight; empty entries keep their slot.
    void setKnobs (std::vector<juce::Component*> knobs);
    void setGap (SpacingToken token);

    int getCount() const noexcept { return count; }
    int getGap() const noexcept { return gap; }

    // The largest knob box of a size class.
    static juce::Point<int> knobBox (int knobSize) noexcept;

    void resized() override;

private:
    int knobSize;
    std::array<juce::Component*, maxKnobs> knobs {};
    int count = 0;
    int gap = 12;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobRow)
};
} // namespace tessik::widgets
