/*
 * Shows the processor's macros as a row of equal knobs, each attached to its value parameter.
 * Names are not parameters, so they arrive by another path: the processor's broadcaster calls
 * back, and refreshNames() reads them all again.
 */
#include "MacroInlineStrip.h"
#include "parameters/ParameterTable.h"

#include "FlexLayout.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/DisplayText.h"
#include "ui/HierarchyTier.h"

namespace quarlow::ui::widgets
{
MacroInlineStrip::MacroInlineStrip (QuarlowAudioProcessor& p) : processor (p)
{
    setHierarchyTier (*this, HierarchyTier::primary);
    setTitle ("Macros");
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto n = juce::String ((int) i + 1);
        auto knob = std::make_unique<MacroDiscKnob> ((int) i, false);
        knob->setLabel ("M" + n);
        knob->setValueFormatter ([] (double v) { return juce::String (v, 2); });
        knob->setTooltip ("Macro " + n);
        knob->attachToParameter (processor.apvts, params::macroValue ((int) i + 1).id);
        addAndMakeVisible (*knob);
        knobs[i] = std::move (knob);
    }
    refreshNames();
    // Registered last, because the callback dereferences knobs that must exist by then.
    processor.macroChangeBroadcaster.addChangeListener (this);
}

MacroInlineStrip::~MacroInlineStrip()
{
    // Unregistered first, so that no name change can reach the knobs once they are reset.
    processor.macroChangeBroadcaster.removeChangeListener (this);
    for (auto& knob : knobs)
        knob.reset();
}

void MacroInlineStrip::refreshNames()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto name = displayableName (processor.getMacroName ((int) i));
        knobs[i]->setLabel (name.isNotEmpty() ? name : "M" + juce::String ((int) i + 1));
        knobs[i]->repaint();
    }
}

void MacroInlineStrip::resized()
{
    if (getWidth() <= 16 || getHeight() <= 16)
        return;
    juce::Array<juce::FlexItem> items;
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        if (i > 0)
            items.add (juce::FlexItem (8, 8));
        items.add (juce::FlexItem().withFlex (1.0f));
    }
    auto row = layoutRow (items, getLocalBounds().reduced (8).toFloat(), juce::FlexBox::AlignItems::stretch);
    // Gaps sit between the knobs in the item list, so knob i is item 2 * i: the items run knob,
    // gap, knob, and knob 2 is item 4.
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (row.items[(int) i * 2].currentBounds.toNearestInt());
}
} // namespace quarlow::ui::widgets
