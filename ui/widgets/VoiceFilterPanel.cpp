/*
 * Builds the filter card's controls and places them inside the panel. The constructor creates each
 * control, binds it to its parameter and registers the controls that bypassing affects with the
 * base panel; resized then gives them their places. Sizing works from the outside in: header, then
 * body, then a flexible left column for the response strip and envelope field beside a fixed right
 * column for the two knobs. The two text functions at the top serve as value formatters, passed to
 * the cutoff knob and the envelope field.
 */
#include "VoiceFilterPanel.h"
#include "parameters/ParameterTable.h"

#include "CardHeaderLayout.h"
#include "CardKnobs.h"
#include "EffectValueFormats.h"
#include "FlexLayout.h"

#include "ui/ComponentProperties.h"
#include "ui/FormatNumber.h"
#include "ui/HierarchyTier.h"
#include "ui/matrix/ControlWiring.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int resoKnobHeight = 44 + 2 * 15; // dial, caption and value of a compact 44 px knob
}

juce::String cutoffText (double hz)
{
    return effect_formats::hertzOrKilohertz (hz);
}

juce::String envelopeAmountText (double semitones)
{
    return formatNumber (semitones, 1, true) + " st";
}

// The members own the controls through unique_ptr; addBypassable is handed bare pointers to the
// same objects. Everything resized touches is created here, which is why it can use the controls
// without null checks.
VoiceFilterPanel::VoiceFilterPanel (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor)
    : tessik::widgets::BypassablePanel ("FILTER"), apvts (tree)
{
    setBypassedText ("OFF");
    setHierarchyTier (*this, HierarchyTier::primary);
    setTitle ("Voice filter panel");
    properties::setCardName (*this, "FILTER");

    responseStrip = std::make_unique<FilterResponseStrip> (apvts);
    responseStrip->setShowEnvelopeCurve (true);
    addAndMakeVisible (*responseStrip);
    addBypassable (responseStrip.get());

    // The chip comes from installEnableControl and, unlike the controls around it, is not passed
    // to addBypassable.
    enableChip = installEnableControl (apvts, params::filterEnabled.id, "Filter enable", "Enable the voice filter.", 24);

    // The all-pass model keeps its short parameter text; only the menu names it in full.
    modelDropdown = std::make_unique<tessik::widgets::ChoiceDropdown> (apvts, params::filterModel.id, "Filter model",
                                                                       [] (const juce::String& choice)
                                                                       { return choice == "phase" ? juce::String ("all-pass") : choice; });
    modelDropdown->setHeaderStyle (tessik::widgets::ChoiceDropdown::cardHeaderStyle);
    modelDropdown->getComboBox().setTooltip ("Filter model: ladder, diode, state variable, or all-pass");
    addAndMakeVisible (*modelDropdown);
    addBypassable (modelDropdown.get());

    cutoffKnob = makeKnob ("CUTOFF", cutoffText, 2, false, false);
    cutoffKnob->setCompact (true);
    cutoffKnob->setTooltip ("Filter cutoff");
    cutoffKnob->attachToParameter (apvts, params::filterCutoff.id);
    // The knob is bound twice: attachToParameter ties it to the parameter, and wireKnob ties it to
    // the matrix under the same id plus that parameter's destination. Both calls must name the
    // same parameter; RESO and ENV below follow the same pattern.
    matrix::wireKnob (*cutoffKnob, processor, params::filterCutoff.id, params::filterCutoff.destination);
    addAndMakeVisible (*cutoffKnob);
    addBypassable (cutoffKnob.get());

    resoKnob = makeKnob ("RESO", formatPercent, 0, false, false);
    resoKnob->setCompact (true);
    resoKnob->setTooltip ("Filter resonance");
    resoKnob->attachToParameter (apvts, params::filterReso.id);
    matrix::wireKnob (*resoKnob, processor, params::filterReso.id, params::filterReso.destination);
    addAndMakeVisible (*resoKnob);
    addBypassable (resoKnob.get());

    envField = std::make_unique<tessik::widgets::ScrubField> (1, true);
    envField->setLabel ("ENV");
    envField->setValueFormatter (envelopeAmountText);
    envField->setDescription ("Filter envelope amount — how much the envelope opens or closes the filter");
    envField->attachToParameter (apvts, params::filterEnvAmount.id);
    matrix::wireScrubField (*envField, processor, params::filterEnvAmount.id, params::filterEnvAmount.destination);
    addAndMakeVisible (*envField);
    addBypassable (envField.get());
}

VoiceFilterPanel::~VoiceFilterPanel() = default;

juce::Rectangle<int> VoiceFilterPanel::getCutoffKnobBounds() const
{
    // Gives an empty rectangle if there is no knob, and also before the first layout, since a knob
    // without bounds is empty too.
    return cutoffKnob != nullptr ? cutoffKnob->getBounds() : juce::Rectangle<int>();
}

void VoiceFilterPanel::resized()
{
    tessik::widgets::BypassablePanel::resized();
    const auto bounds = getLocalBounds();
    if (bounds.isEmpty())
        return;

    // The dropdown's ideal width and the reserve on the right both feed the split, so the title
    // and the dropdown share what the header has left. The title is placed after the base's
    // resized, so the bounds set here are the ones that last.
    const auto header = layoutHeaderWithDropdown (bounds, modelDropdown->getIdealWidth(), getHeaderRightReserve(), 64, 104, 16);
    getTitle().setBounds (header.title);
    modelDropdown->setBounds (header.dropdown);

    // The header takes 48 px, or the whole height of a shorter panel, so the body height cannot go
    // negative. A 300 x 260 panel gives a body at (16, 48) of 268 x 212.
    const int top = juce::jmin (bounds.getHeight(), 48);
    juce::Rectangle<int> body (bounds.getX() + 16, bounds.getY() + top, juce::jmax (0, bounds.getWidth() - 32), bounds.getHeight() - top);
    // The bottom margin is taken only when something remains after it; a body of 16 px or less
    // keeps its full height. In the example 212 becomes 196.
    if (body.getHeight() > 16)
        body.removeFromBottom (16);
    if (body.isEmpty())
        return;

    const auto stretch = juce::FlexBox::AlignItems::stretch;
    // The middle item is only a 16 px gap, so the columns are items 0 and 2. A 268 px body gives
    // 112 to the knobs and 268 - 16 - 112 = 140 to the left column.
    auto row = layoutRow ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem (16, 16), juce::FlexItem().withWidth (112.0f) }, body.toFloat(), stretch);
    const auto left = row.items[0].currentBounds;
    const auto right = row.items[2].currentBounds;

    // The envelope field keeps 24 px at the bottom and the strip takes the rest above an 8 px gap:
    // 196 px of height leaves it 164.
    auto leftColumn = layoutColumn ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem (8, 8), juce::FlexItem().withHeight (24.0f) }, left, stretch);
    responseStrip->setBounds (leftColumn.items[0].currentBounds.toNearestInt());
    envField->setBounds (leftColumn.items[2].currentBounds.toNearestInt());

    // The knobs' column runs on down to the card's inner edge, and RESO gets only what its dial and
    // two compact rows take: in two equal halves of the body the CUTOFF knob's value row fell
    // below its bounds, so the cutoff never showed.
    auto column = right.toNearestInt().withBottom (juce::jmax (right.toNearestInt().getY(), bounds.getBottom() - 8));
    // CUTOFF is offered 108 px and RESO the remainder, but never less than resoKnobHeight unless
    // the column itself is shorter. A 204 px column gives RESO max (74, 96) = 96 and CUTOFF 108; a
    // 160 px one gives RESO 74 and CUTOFF the other 86.
    const int lowerHeight = juce::jmin (column.getHeight(), juce::jmax (resoKnobHeight, column.getHeight() - 108));
    // removeFromBottom shrinks column itself, so upper must be read after this line.
    const auto lower = column.removeFromBottom (lowerHeight);
    const auto upper = column;
    cutoffKnob->setBounds (upper.withSizeKeepingCentre (juce::jmin (104, upper.getWidth()), juce::jmin (108, upper.getHeight())));
    resoKnob->setBounds (lower.withSizeKeepingCentre (juce::jmin (44, lower.getWidth()), juce::jmin (104, lower.getHeight())));
}
} // namespace quarlow::ui::widgets
