#pragma once

#include "MacroDiscKnob.h"

#include "tessik/widgets/SectionFrame.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The four macros at hand on the Sound page: one disc knob each, labelled with the macro's name.
class MacroInlineStrip : public tessik::widgets::SectionFrame, private juce::ChangeListener
{
public:
    explicit MacroInlineStrip (QuarlowAudioProcessor& processor);
    ~MacroInlineStrip() override;

    // Labels every knob with its macro's name, or "M1".."M4" when the name is empty.
    void refreshNames();

    MacroDiscKnob& getKnob (int macro) { return *knobs[(size_t) macro]; }

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshNames(); }

    QuarlowAudioProcessor& processor;
    std::array<std::unique_ptr<MacroDiscKnob>, 4> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroInlineStrip)
};
} // namespace quarlow::ui::widgets
