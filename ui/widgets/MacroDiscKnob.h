#pragma once

#include "tessik/widgets/Knob.h"

namespace quarlow::ui::widgets
{
// A macro's knob drawn as a filled disc with its value ring in the macro's colour; everything
// else (dragging, reset, typed entry, menu) is the knob's own.
class MacroDiscKnob : public tessik::widgets::Knob
{
public:
    MacroDiscKnob (int macroIndex, bool isBipolar);

    int getMacroIndex() const noexcept { return macroIndex; }

    // The disc's square inside bounds, above the label strip (15 px compact, else 24).
    static juce::Rectangle<float> discArea (juce::Rectangle<float> bounds, bool compact);

    void paint (juce::Graphics& g) override;

private:
    int macroIndex;
};
} // namespace quarlow::ui::widgets
