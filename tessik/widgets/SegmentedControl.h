#pragma once

#include "ParameterChangePump.h"
#include "SegmentCell.h"
#include "SpacingToken.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace tessik::widgets
{
// One cell per choice of a choice parameter, kept in step with the parameter whoever changes it.
// A click writes the parameter inside one gesture; the cells then follow the parameter.
class SegmentedControl : public juce::Component
{
public:
    // The parameter must outlive the control.
    SegmentedControl (juce::AudioParameterChoice& parameter, juce::StringArray labels);
    ~SegmentedControl() override;

    // Called after a click has written a new choice.
    std::function<void (int index)> onChange;

    // Turns on the cell of the parameter's current choice and every other one off.
    void refreshSelection();

    // Resizes the control to its cells' preferred widths plus the gaps.
    void setGap (SpacingToken token);
    int getGap() const noexcept { return gap; }

    int getNumCells() const noexcept { return (int) cells.size(); }
    SegmentCell* getCell (int index) const;

    void resized() override;

    // Hears parameter changes on any thread, the audio thread included: it only raises a flag,
    // which the message thread turns into one refreshSelection per burst of changes.
    class ParamListener : public juce::AudioProcessorParameter::Listener
    {
    public:
        ParamListener (juce::AudioProcessorParameter& parameter, std::function<void()> callback);
        ~ParamListener() override;

        void parameterValueChanged (int parameterIndex, float newValue) override;
        void parameterGestureChanged (int, bool) override {}

    private:
        juce::AudioProcessorParameter* parameter;
        std::shared_ptr<PendingParameterChanges> pending;
    };

private:
    void cellClicked (int index);
    int currentIndex() const;
    int totalPreferredWidth() const;

    juce::AudioParameterChoice* parameter;
    std::vector<std::unique_ptr<SegmentCell>> cells;
    std::vector<int> preferredWidths;
    int gap = 0;
    int totalWidth = 0;
    int radioGroupId = 0;
    std::unique_ptr<ParamListener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedControl)
};
} // namespace tessik::widgets
