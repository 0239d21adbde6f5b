/*
 * Shows a two-way sync parameter as two cells in reverse order. A click runs through
 * segmentChosen() to the real parameter, and a change of that parameter returns through the
 * listener to refreshFromParameter(), which updates the cells and the display choice.
 */
#include "LfoSyncSegmentedControl.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int syncedIndex = 1;

// Parameter index 1 maps to cell 0, and any other index to cell 1.
int displayIndexFor (int syncIndex)
{
    return syncIndex == syncedIndex ? 0 : 1;
}
} // namespace

LfoSyncSegmentedControl::LfoSyncSegmentedControl (juce::AudioParameterChoice& sync)
    : syncParameter (sync),
      displayChoice (juce::ParameterID { "lfo1SyncDisplay", 1 }, "lfo 1 sync display", juce::StringArray { "SYNC", "RATE" },
                     displayIndexFor (sync.getIndex()))
{
    segments = std::make_unique<tessik::widgets::SegmentedControl> (displayChoice, juce::StringArray { "SYNC", "RATE" });
    segments->setGap (tessik::widgets::SpacingToken (1));
    segments->onChange = [this] (int index) { segmentChosen (index); };
    addAndMakeVisible (*segments);

    // The callback holds a safe pointer, so one that arrives after the control is gone does
    // nothing.
    juce::Component::SafePointer<LfoSyncSegmentedControl> safe (this);
    syncListener = std::make_unique<tessik::widgets::SegmentedControl::ParamListener> (syncParameter, [safe]
                                                                                        {
                                                                                            if (auto* control = safe.getComponent())
                                                                                                control->refreshFromParameter();
                                                                                        });
    refreshFromParameter();
    // Comes after the segments are made, because a size change calls resized(), which uses them.
    setSize (segments->getWidth(), 44);
}

LfoSyncSegmentedControl::~LfoSyncSegmentedControl()
{
    // The listener goes first, so no refresh can reach segments that are already destroyed.
    syncListener.reset();
    segments.reset();
}

// The cells change without notification, so showing a host change does not write it back.
void LfoSyncSegmentedControl::refreshFromParameter()
{
    const bool synced = syncParameter.getIndex() == syncedIndex;
    if (auto* cell = segments->getCell (0))
        cell->setToggleState (synced, juce::dontSendNotification);
    if (auto* cell = segments->getCell (1))
        cell->setToggleState (! synced, juce::dontSendNotification);
    const int wanted = synced ? 0 : 1;
    if (displayChoice.getIndex() != wanted)
        displayChoice = wanted;
}

void LfoSyncSegmentedControl::segmentChosen (int displayIndex)
{
    // SYNC, cell 0, gives 1 and RATE, cell 1, gives 0. Choosing the current mode again returns
    // early and opens no gesture.
    const int target = 1 - displayIndex;
    if (syncParameter.getIndex() == target)
        return;
    syncParameter.beginChangeGesture();
    syncParameter.setValueNotifyingHost (syncParameter.convertTo0to1 ((float) target));
    syncParameter.endChangeGesture();
}

void LfoSyncSegmentedControl::resized()
{
    segments->setBounds (getLocalBounds());
}
} // namespace quarlow::ui::widgets
