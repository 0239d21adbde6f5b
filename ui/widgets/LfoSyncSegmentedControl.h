#pragma once

#include "tessik/widgets/SegmentedControl.h"

#include <memory>

namespace quarlow::ui::widgets
{
// SYNC / RATE over params::lfo1Sync, whose choices run the other way (0 free, 1 synced). The cells
// show a display-only choice that no host sees; a click writes params::lfo1Sync in one gesture.
// Changes of params::lfo1Sync may come from any thread: they only raise a flag, and the message thread
// brings the cells up to date.
class LfoSyncSegmentedControl : public juce::Component
{
public:
    explicit LfoSyncSegmentedControl (juce::AudioParameterChoice& syncParameter);
    ~LfoSyncSegmentedControl() override;

    // Makes the cells and the display choice match params::lfo1Sync.
    void refreshFromParameter();

    tessik::widgets::SegmentedControl& getSegments() noexcept { return *segments; }
    const juce::AudioParameterChoice& getDisplayChoice() const noexcept { return displayChoice; }
    int getPreferredWidth() const noexcept { return segments->getWidth(); }

    void resized() override;

private:
    void segmentChosen (int displayIndex);

    juce::AudioParameterChoice& syncParameter;
    juce::AudioParameterChoice displayChoice;
    std::unique_ptr<tessik::widgets::SegmentedControl> segments;
    std::unique_ptr<tessik::widgets::SegmentedControl::ParamListener> syncListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoSyncSegmentedControl)
};
} // namespace quarlow::ui::widgets
