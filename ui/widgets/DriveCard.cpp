/*
 * Builds the drive card: an enable chip, a mode dropdown, a thumbnail and three knobs, all working
 * on parameters in the shared tree. The constructor creates the controls, attaches them and
 * registers them to follow the panel's bypass state; resized then stacks header, thumbnail and
 * knob row. Since resized uses the controls without null checks, they must exist before the card
 * gets a size.
 */
#include "DriveCard.h"
#include "parameters/ParameterTable.h"

#include "CardHeaderLayout.h"
#include "CardKnobs.h"
#include "EffectValueFormats.h"

#include "dsp/modulation/ModDestinationTable.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "ui/matrix/ControlWiring.h"

namespace quarlow::ui::widgets
{
DriveCard::DriveCard (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& p)
    : tessik::widgets::BypassablePanel ("DRIVE"), processor (p), apvts (tree)
{
    setHierarchyTier (*this, HierarchyTier::secondary);
    properties::setCardName (*this, "DRIVE");
    setBypassedText ("OFF");
    // There is no drive switch: the chip takes the parallel mix to 0 and back to its last level.
    enableChip = installEnableControl (apvts, params::driveMix.id, "Drive enable", "Enable drive.", 24,
                                       tessik::widgets::EnableBinding::rememberLevel);

    modeDropdown = std::make_unique<tessik::widgets::ChoiceDropdown> (apvts, params::driveMode.id, "Drive mode");
    modeDropdown->setHeaderStyle (tessik::widgets::ChoiceDropdown::cardHeaderStyle);
    modeDropdown->getComboBox().setTooltip ("Saturation character: soft clip, diode clip, or wave fold");
    addAndMakeVisible (*modeDropdown);
    addBypassable (modeDropdown.get());

    thumbnail = std::make_unique<DriveThumbnail> (apvts);
    addAndMakeVisible (*thumbnail);
    addBypassable (thumbnail.get());

    // The child list does not own the knob, so the returned pointer must be kept as long as the
    // card shows it.
    const auto addKnob = [this] (const juce::String& label, ValueFormatter text, const juce::String& id, const juce::String& tooltip)
    {
        auto knob = makeKnob (label, std::move (text), 0, false, false);
        // Of the three ids below only the mix has a detent, at 0.5.
        if (auto detents = knobDetentsFor (id); ! detents.empty())
            knob->setDetents (std::move (detents));
        knob->setTooltip (tooltip);
        knob->attachToParameter (apvts, id);
        // Connects the knob to the modulation destination looked up from the same parameter id.
        matrix::wireKnob (*knob, processor, id, dsp::destinationIndexForParameterId (id));
        addAndMakeVisible (*knob);
        addBypassable (knob.get());
        return knob;
    };
    amountKnob = addKnob ("AMOUNT", effect_formats::signedDecibels, params::drive.id, "Drive amount");
    feedbackKnob = addKnob ("FDBK", formatPercent, params::feedbackAmount.id, "Drive feedback");
    mixKnob = addKnob ("MIX", formatPercent, params::driveMix.id, "Parallel mix: blend between dry and saturated signal");
}

DriveCard::~DriveCard() = default;

void DriveCard::resized()
{
    // The base class goes first, so the title bounds set below are the ones that last.
    tessik::widgets::BypassablePanel::resized();
    const auto bounds = getLocalBounds();
    if (bounds.isEmpty())
        return;

    const auto header = layoutHeaderWithDropdown (bounds, modeDropdown->getIdealWidth(), getHeaderRightReserve(), 64, 104, 16);
    getTitle().setBounds (header.title);
    modeDropdown->setBounds (header.dropdown);

    const int top = bounds.getY() + juce::jmin (bounds.getHeight(), 48);
    const int width = bounds.getWidth() - 32;
    int available = bounds.getHeight() - juce::jmin (bounds.getHeight(), 48);
    // The bottom margin is dropped when the space left is no taller than the margin itself.
    if (available > 16)
        available -= 16;
    if (width <= 0 || available <= 0)
        return;

    juce::Rectangle<int> body (bounds.getX() + 16, top, width, available);
    // Knobs take their height first and the thumbnail gets the rest. A card 300 high leaves 236
    // below the header: 104 for the knobs, 16 for the gap and 116 for the thumbnail.
    const auto knobRow = body.removeFromBottom (juce::jmin (available, 104));
    if (body.getHeight() > 16)
        body.removeFromBottom (16);
    thumbnail->setBounds (body);

    // 244 is three 60 px cells plus two 32 px gaps; a narrower card shrinks the cells and keeps
    // the gaps.
    const auto row = knobRow.withSizeKeepingCentre (juce::jmin (244, knobRow.getWidth()), knobRow.getHeight());
    layoutCellsCentred (row, 3, 32, { amountKnob.get(), feedbackKnob.get(), mixKnob.get() }, 60, 104);
}
} // namespace quarlow::ui::widgets
