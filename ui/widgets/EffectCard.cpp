/*
 * Builds an effect card from a spec: enable chip, boxed dropdowns, knobs, then the modulation
 * wiring of the knobs the spec names. The spec is read during construction and only its layout is
 * kept, for resized to hand to layoutEffectCard with the control counts. Dropdowns and knobs stay
 * in spec order, so rectangle i belongs to control i.
 */
#include "EffectCard.h"

#include "dsp/modulation/ModDestinationTable.h"
#include "ui/ComponentProperties.h"
#include "ui/matrix/ControlWiring.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int enableChipSize = 24;
}

EffectCard::EffectCard (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor, const EffectCardSpec& spec)
    : tessik::widgets::BypassablePanel (spec.title), parameters (tree), layoutSpec (spec.layout)
{
    properties::setCardName (*this, spec.title);
    enableChip = installEnableControl (parameters, spec.enable.parameterId, spec.enable.title, spec.enable.help, enableChipSize);
    for (const auto& row : spec.dropdowns)
        addDropdown (row);
    addKnobs (spec.knobs);

    // Runs after addKnobs, which creates the knobs and attaches them to their parameters.
    // matrixKnobs follows the order of the ids in the spec, and an id that matches no knob is
    // skipped.
    for (const auto& id : spec.matrixParameterIds)
        for (auto& knob : knobs)
            if (knob->getParameterId() == id)
            {
                matrix::wireKnob (*knob, processor, id, dsp::destinationIndexForParameterId (id));
                matrixKnobs.push_back (knob.get());
            }
}

EffectCard::~EffectCard() = default;

void EffectCard::addDropdown (const EffectCardSpec::Dropdown& row)
{
    BoxedDropdown pair;
    pair.dropdown = std::make_unique<tessik::widgets::ChoiceDropdown> (parameters, row.parameterId, row.label);
    pair.dropdown->setJustificationType (juce::Justification::centredLeft);
    pair.dropdown->setCompact (true);
    pair.dropdown->getComboBox().setTooltip (row.tooltip);
    pair.box = std::make_unique<tessik::widgets::FieldBox> (row.caption);
    pair.box->setCompact (true);
    // The box gets a plain pointer; the pair keeps ownership. Moving the pair into the vector
    // leaves both widgets at their addresses, so the pointers stay valid.
    pair.box->setContent (pair.dropdown.get());
    addAndMakeVisible (*pair.box);
    addBypassable (pair.box.get());
    dropdowns.push_back (std::move (pair));
}

// Expects knobs to be empty on entry: the last loop pairs knobs[i] with rows[i], which a second
// call would put out of step.
void EffectCard::addKnobs (const std::vector<EffectCardSpec::KnobRow>& rows)
{
    for (const auto& row : rows)
    {
        auto knob = makeKnob (row.label, row.format, 0, row.bipolar, false);
        knob->setTooltip (row.tooltip);
        if (auto detents = knobDetentsFor (row.parameterId); ! detents.empty())
            knob->setDetents (std::move (detents));
        knobs.push_back (std::move (knob));
    }
    for (auto& knob : knobs)
        addAndMakeVisible (*knob);
    for (auto& knob : knobs)
        addBypassable (knob.get());
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->attachToParameter (parameters, rows[i].parameterId);
}

void EffectCard::resized()
{
    tessik::widgets::BypassablePanel::resized();
    // A card without knobs also leaves its dropdown boxes unplaced.
    if (knobs.empty())
        return;

    const auto rects = layoutEffectCard (getLocalBounds(), layoutSpec, (int) dropdowns.size(), (int) knobs.size());
    // The layout may give fewer rectangles than there are dropdowns: a single band gives one, a
    // reserved band none. Boxes left over keep their bounds.
    for (size_t i = 0; i < rects.boxes.size() && i < dropdowns.size(); ++i)
        dropdowns[i].box->setBounds (rects.boxes[i]);
    for (size_t i = 0; i < rects.knobs.size(); ++i)
        knobs[i]->setBounds (rects.knobs[i]);
}

std::vector<tessik::widgets::FieldBox*> EffectCard::getFieldBoxes() const
{
    std::vector<tessik::widgets::FieldBox*> result;
    for (const auto& pair : dropdowns)
        result.push_back (pair.box.get());
    return result;
}

std::vector<tessik::widgets::ChoiceDropdown*> EffectCard::getDropdowns() const
{
    std::vector<tessik::widgets::ChoiceDropdown*> result;
    for (const auto& pair : dropdowns)
        result.push_back (pair.dropdown.get());
    return result;
}

std::vector<tessik::widgets::Knob*> EffectCard::getKnobs() const
{
    std::vector<tessik::widgets::Knob*> result;
    for (const auto& knob : knobs)
        result.push_back (knob.get());
    return result;
}

std::vector<tessik::widgets::Knob*> EffectCard::getMatrixKnobs() const
{
    return matrixKnobs;
}
} // namespace quarlow::ui::widgets
