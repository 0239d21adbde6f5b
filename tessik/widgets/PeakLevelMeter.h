#pragma once

#include "FrameTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// The header's vertical output meter in dB: a bar that rises at once and falls at 36 dB/s, and a
// peak line held for a second that then falls at 14 dB/s. Its own 60 Hz timer animates it while
// anything moves.
class PeakLevelMeter : public juce::Component, private FrameTimer
{
public:
    static constexpr float floorDb = -120.0f;

    PeakLevelMeter();
    ~PeakLevelMeter() override;

    // Stores the level for the next tick; below -120 dB, and any non-finite level, count as silence.
    void setLevelDb (float levelDb);

    float getTargetLevel() const noexcept { return targetLevel; }
    float getDisplayedLevel() const noexcept { return displayedLevel; }
    float getPeakLevel() const noexcept { return peakLevel; }

    // The colour of the bar or peak line at a level.
    juce::Colour levelColour (float levelDb) const;

    // One animation step; the timer calls it 60 times a second.
    void tick();
    bool isAnimating() const noexcept { return isTimerRunning(); }

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override { tick(); }
    float fraction (float levelDb) const;
    float levelY (float levelDb) const; // where a level lies, from the top

    float scaleMinimum = -60.0f;
    float scaleMaximum = 6.0f;
    float warningLevel = -6.0f;
    float clipLevel = -0.5f;
    float targetLevel = floorDb;
    float displayedLevel = floorDb;
    float peakLevel = floorDb;
    int holdTicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakLevelMeter)
};
} // namespace tessik::widgets
