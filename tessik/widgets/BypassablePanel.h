#pragma once

#include "BypassToggleChip.h"
#include "SectionFrame.h"
#include "SectionTitle.h"

#include <vector>

namespace tessik::widgets
{
// A section frame with a title row and an optional enable chip bound to an on/off parameter.
// While the parameter is off, the registered children and the title are dimmed (they still take
// input) and the title shows a status word. The chip itself is never dimmed.
class BypassablePanel : public SectionFrame
{
public:
    explicit BypassablePanel (const juce::String& title);

    // Registers a child that the card owns for dimming, and dims it now when the panel is off.
    void addBypassable (juce::Component* component);
    void setPanelEnabled (bool enabled);
    bool isPanelEnabled() const noexcept { return enabled; }
    // Shown the next time the panel turns off.
    void setBypassedText (juce::String text);

    SectionTitle& getTitle() noexcept { return title; }
    // Where cards start their content.
    int getContentTop() const noexcept;
    // The width kept free at the right end of the header row for the enable control (0 without one).
    int getHeaderRightReserve() const noexcept;

    void resized() override;

protected:
    // Builds the enable chip for the parameter, adds it, and follows its state from now on; the
    // card keeps the returned chip for its lifetime.
    std::unique_ptr<BypassToggleChip> installEnableControl (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                                            const juce::String& chipTitle, const juce::String& chipDescription,
                                                            int size, EnableBinding binding = EnableBinding::onOff);

private:
    SectionTitle title;
    std::vector<juce::Component::SafePointer<juce::Component>> dimmedChildren;
    bool enabled = true;
    int headerExtent = 48;
    BypassToggleChip* enableControl = nullptr;
    int enableControlSize = 24;
    juce::String bypassedText { "BYPASS" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassablePanel)
};
} // namespace tessik::widgets
