#pragma once

#include "CardKnobs.h"
#include "EffectCardLayout.h"

#include "tessik/widgets/BypassablePanel.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/FieldBox.h"

#include <memory>
#include <vector>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// What sets one effect card apart: its enable chip, dropdowns, knobs, layout and the knobs that
// are modulation destinations.
struct EffectCardSpec
{
    struct Enable
    {
        juce::String parameterId, title, help;
    };
    struct Dropdown
    {
        juce::String parameterId, label, tooltip, caption;
    };
    struct KnobRow
    {
        juce::String label, parameterId;
        ValueFormatter format;
        juce::String tooltip;
        bool bipolar = false;
    };

    juce::String title;
    Enable enable;
    std::vector<Dropdown> dropdowns;
    std::vector<KnobRow> knobs;
    EffectCardLayoutSpec layout;
    std::vector<juce::String> matrixParameterIds;
};

// A master effect's card: enable chip, boxed dropdowns and knobs bound to the parameter tree, the
// controls dimmed while the effect is off. Everything it shows lives in the parameters.
class EffectCard : public tessik::widgets::BypassablePanel
{
public:
    ~EffectCard() override;

    void resized() override;

    tessik::widgets::BypassToggleChip* getEnableChip() const noexcept { return enableChip.get(); }
    std::vector<tessik::widgets::FieldBox*> getFieldBoxes() const;
    std::vector<tessik::widgets::ChoiceDropdown*> getDropdowns() const;
    std::vector<tessik::widgets::Knob*> getKnobs() const;
    // The knobs that the card makes modulation destinations, in knob order.
    std::vector<tessik::widgets::Knob*> getMatrixKnobs() const;

protected:
    EffectCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor, const EffectCardSpec& spec);

private:
    struct BoxedDropdown
    {
        std::unique_ptr<tessik::widgets::ChoiceDropdown> dropdown;
        std::unique_ptr<tessik::widgets::FieldBox> box; // goes first: it shows the dropdown
    };

    void addDropdown (const EffectCardSpec::Dropdown& row);
    void addKnobs (const std::vector<EffectCardSpec::KnobRow>& rows);

    juce::AudioProcessorValueTreeState& parameters;
    const EffectCardLayoutSpec layoutSpec;
    std::unique_ptr<tessik::widgets::BypassToggleChip> enableChip;
    std::vector<BoxedDropdown> dropdowns;
    // Each knob owns its parameter binding, so the binding goes before the knob and typed values
    // are read in the parameter's own unit.
    std::vector<std::unique_ptr<tessik::widgets::Knob>> knobs;
    std::vector<tessik::widgets::Knob*> matrixKnobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectCard)
};
} // namespace quarlow::ui::widgets
