/*
 * Builds and lays out the LFO 1 card and turns its rate and phase into text. The depth parameter
 * decides whether the card is on: a power click goes through rememberedDepth to that parameter,
 * the listener then calls refreshPowerFromDepth(), and applyPowerState() brings dimming, subtitle
 * and toggle into line. The sync mode decides how the rate is read and written, so both rate text
 * functions look it up on each call.
 */
#include "LfoCard.h"
#include "parameters/ParameterTable.h"

#include "CardHeaderLayout.h"
#include "CardKnobs.h"
#include "FlexLayout.h"
#include "IgnoresParentAlpha.h"

#include "dsp/modulation/LfoSyncDivisions.h"
#include "dsp/modulation/ModDestinationTable.h"
#include "processor/parameters/ParameterText.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "ui/matrix/ControlWiring.h"
#include "ui/ParameterAccess.h"

#include <cmath>

namespace quarlow::ui::widgets
{
// While synced, the hertz value goes back to its knob position, and that position picks a division
// from the evenly spread list: with a last index of 8, position 0.5 gives entry 4. If either
// parameter is missing, the rate reads as hertz.
juce::String lfoRateText (const juce::AudioProcessorValueTreeState& tree, double hz)
{
    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (params::lfo1Sync.id));
    auto* rate = tree.getParameter (params::lfo1Rate.id);
    if (sync != nullptr && rate != nullptr && sync->getIndex() == 1)
    {
        const double n = juce::jlimit (0.0, 1.0, (double) rate->convertTo0to1 ((float) hz));
        const auto last = (int) dsp::lfoSyncDivisions.size() - 1;
        // The rate comes back from hertz a few ulps off its knob position: a half-way position
        // (4.5) must still round up.
        const int k = juce::jlimit (0, last, (int) std::round (n * last + 1.0e-4));
        return dsp::lfoSyncDivisions[(size_t) k].label;
    }
    return juce::String (hz, hz < 10.0 ? 2 : 1) + " Hz";
}

// The inverse of lfoRateText(). A text without a slash is read as hertz even while synced, and its
// range limits go to the parser.
std::optional<double> lfoRateFromText (const juce::AudioProcessorValueTreeState& tree, const juce::String& text)
{
    auto* rate = tree.getParameter (params::lfo1Rate.id);
    if (rate == nullptr)
        return std::nullopt;
    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (params::lfo1Sync.id));
    const auto& range = rate->getNormalisableRange();
    // While synced the field shows a division: "1/8" is the knob position of that division, not
    // 1 Hz (the number the text starts with), which would land on another division.
    if (sync != nullptr && sync->getIndex() == 1 && text.containsChar ('/'))
    {
        // Whitespace is dropped first, so "1 / 8" is compared as "1/8".
        const auto typed = text.removeCharacters (" \t\r\n");
        const auto last = (int) dsp::lfoSyncDivisions.size() - 1;
        // Entry k sits at position k / last, which the rounding in lfoRateText() maps back to k,
        // so an accepted division shows the same label again. With a last index of 8, entry 2 is
        // position 0.25.
        for (int k = 0; k <= last; ++k)
            if (typed == dsp::lfoSyncDivisions[(size_t) k].label)
                return (double) rate->convertFrom0to1 ((float) k / (float) last);
        // A division that is not in the list is refused here; going on to the hertz parser would
        // take its leading number for a rate.
        return std::nullopt;
    }
    return parseValueTextFor (params::lfo1Rate.id, text, range.start, range.end);
}

juce::String lfoPhaseText (double degrees)
{
    return juce::String (juce::roundToInt (degrees)) + juce::String::fromUTF8 ("\u00b0");
}

// The children are made before the first refreshPowerFromDepth(), and the power button comes last,
// which resized() relies on. Only syncControl may stay null, when the sync parameter is not a
// choice.
LfoCard::LfoCard (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor)
    : apvts (tree), rememberedDepth (audibleLfoDepth, AudibleSetting::fallbackFor (tree.getParameter (params::lfo1Depth.id), audibleLfoDepth, 1.0f))
{
    setHierarchyTier (*this, HierarchyTier::secondary);
    title = std::make_unique<tessik::widgets::SectionTitle> ("LFO 1");
    addAndMakeVisible (*title);
    setTitle ("LFO 1 panel");
    properties::setCardName (*this, "LFO 1");

    previewStrip = std::make_unique<LfoPreviewStrip> (apvts);
    addAndMakeVisible (*previewStrip);

    if (auto* sync = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (params::lfo1Sync.id)))
    {
        syncControl = std::make_unique<LfoSyncSegmentedControl> (*sync);
        // Cells count in display order, SYNC then RATE, which is the reverse of the parameter's
        // own indices.
        syncControl->getSegments().getCell (0)->setTooltip ("Tempo-synced LFO at musical division");
        syncControl->getSegments().getCell (1)->setTooltip ("Free-running LFO at Hz rate");
        addAndMakeVisible (*syncControl);
    }

    shapeDropdown = std::make_unique<tessik::widgets::ChoiceDropdown> (apvts, params::lfo1Shape.id, "LFO shape");
    shapeDropdown->setHeaderStyle (tessik::widgets::ChoiceDropdown::cardHeaderStyle);
    shapeDropdown->getComboBox().setTooltip ("LFO waveform shape");
    addAndMakeVisible (*shapeDropdown);

    // The steps shared by the three fields: text, parameter attachment and modulation wiring, all
    // keyed by the same parameter id. The caller keeps the returned field, since adding a child
    // gives the card no ownership.
    const auto makeField = [this, &processor] (const juce::String& label, bool bipolar, ValueFormatter text, const juce::String& description,
                                               const juce::String& id)
    {
        auto field = std::make_unique<tessik::widgets::ScrubField> (1, bipolar);
        field->setLabel (label);
        field->setValueFormatter (std::move (text));
        field->setDescription (description);
        field->attachToParameter (apvts, id);
        matrix::wireScrubField (*field, processor, id, dsp::destinationIndexForParameterId (id));
        addAndMakeVisible (*field);
        return field;
    };
    // The rate text reads params::lfo1Sync each time it is drawn.
    rateField = makeField ("RATE", false, [&tree = apvts] (double hz) { return lfoRateText (tree, hz); }, "LFO rate", params::lfo1Rate.id);
    // The parser captures the tree itself and not the card, as the formatter does, so the tree has
    // to outlive the field.
    rateField->setTextParser ([&tree = apvts] (const juce::String& text) { return lfoRateFromText (tree, text); });
    depthField = makeField ("DEPTH", false, formatPercent, "LFO depth", params::lfo1Depth.id);
    phaseField = makeField ("PHASE", true, lfoPhaseText, "LFO start phase offset", params::lfo1Phase.id);

    // The depth decides on/off; the sync mode decides how the rate reads, so the rate text is redrawn when it flips.
    depthListener = tessik::widgets::AsyncParamListener::forComponentWithParameterId (apvts, { params::lfo1Depth.id, params::lfo1Sync.id }, *this,
                                                                                      [] (LfoCard& card, const juce::String& id)
                                                                                      {
                                                                                          if (id == params::lfo1Sync.id)
                                                                                              card.getRateField().repaint();
                                                                                          else
                                                                                              card.refreshPowerFromDepth();
                                                                                      });

    powerButton = primitives::makePowerToggle ("LFO enable", "Toggle LFO. When off the depth is 0%.");
    powerButton->onClick = [this] { togglePower(); };
    addAndMakeVisible (*powerButton);

    // Sets the starting look from the current depth. It has to follow the power button, which
    // applyPowerState() uses without a null check.
    refreshPowerFromDepth();
}

LfoCard::~LfoCard()
{
    // Members die in reverse order of declaration, so rememberedDepth would go before the listener
    // whose callback uses it. Resetting the listener here stops the callbacks first.
    depthListener.reset();
}

// Changes the card's look only and writes no parameter. A missing sync control is skipped by
// setAlphaUnlessIgnored().
void LfoCard::applyPowerState (bool off)
{
    isOff = off;
    setHierarchyTier (*this, off ? HierarchyTier::utility : HierarchyTier::secondary);
    primitives::setAlphaUnlessIgnored (title.get(), off ? 0.85f : 0.88f);
    const float controlsAlpha = off ? 0.85f : 0.92f;
    previewStrip->setContentAlpha (controlsAlpha);
    for (juce::Component* child : { (juce::Component*) shapeDropdown.get(),
                                    (juce::Component*) syncControl.get(), (juce::Component*) rateField.get(),
                                    (juce::Component*) depthField.get(), (juce::Component*) phaseField.get() })
        primitives::setAlphaUnlessIgnored (child, controlsAlpha);
    title->setSubtitle (off ? "OFF" : juce::String());
    // Set without notification, so that following the depth is not taken for a click that would
    // toggle the power again.
    powerButton->setToggleState (! off, juce::dontSendNotification);
    resized();
    repaint();
}

// The depth is observed before the look changes, so a later power click has the latest audible
// setting to return to. Exactly 0 counts as off, and any depth above it as on.
void LfoCard::refreshPowerFromDepth()
{
    const auto depth = rawParameterValue (apvts, params::lfo1Depth.id);
    rememberedDepth.observe (depth);
    applyPowerState (depth <= 0.0f);
}

// Uses isOff as it stood before the click to choose the direction. The card's look follows when
// the listener reports the new depth.
void LfoCard::togglePower() { rememberedDepth.togglePower (apvts, params::lfo1Depth.id, isOff, 0.0f); }

void LfoCard::paint (juce::Graphics& g)
{
    tessik::widgets::SectionFrame::paint (g);
}

void LfoCard::resized()
{
    // The power button is the last child made, so once it exists the others used below do too,
    // apart from the optional sync control.
    if (title == nullptr || powerButton == nullptr)
        return;
    const auto content = layoutCardHeader (getLocalBounds(), title.get(), shapeDropdown.get(), powerButton.get(), 0, 0, 0,
                                           shapeDropdown->getIdealWidth())
                             .content;
    if (content.isEmpty())
    {
        previewStrip->setBounds ({});
        return;
    }

    const auto stretch = juce::FlexBox::AlignItems::stretch;
    // The preview takes what the 8 pixel gap and the 24 pixel control row leave: content 120 high
    // gives it 88.
    auto column = layoutColumn ({ juce::FlexItem().withFlex (1.0f), juce::FlexItem (8, 8), juce::FlexItem().withHeight (24.0f) },
                                content.toFloat(), stretch);
    previewStrip->setBounds (column.items[0].currentBounds.toNearestInt());
    const auto controls = column.items[2].currentBounds;
    if (controls.isEmpty())
        return;

    juce::Array<juce::FlexItem> items;
    // At least 1 pixel wide, so the slot never has zero width.
    const int syncWidth = syncControl != nullptr ? juce::jmax (1, syncControl->getPreferredWidth()) : 0;
    if (syncControl != nullptr)
    {
        items.add (juce::FlexItem().withWidth ((float) syncWidth));
        items.add (juce::FlexItem (12, 12));
    }
    // The sync control and its gap take two entries, so the fields start at 2 with it and at 0
    // without. Gaps sit between the fields, hence the steps of 2 below.
    const int first = items.size();
    // Shares by what each field shows: RATE and its value are the widest, then DEPTH, then PHASE.
    items.addArray ({ juce::FlexItem().withFlex (103.0f), juce::FlexItem (4, 4), juce::FlexItem().withFlex (88.0f), juce::FlexItem (4, 4),
                      juce::FlexItem().withFlex (84.0f) });
    auto row = layoutRow (items, controls, stretch);
    if (syncControl != nullptr)
    {
        const auto slot = row.items[0].currentBounds.toNearestInt();
        // Centred in its slot and never larger than it: in a row 24 high the 44 pixel limit gives
        // way to 24.
        syncControl->setBounds (slot.withSizeKeepingCentre (juce::jmin (syncWidth, slot.getWidth()), juce::jmin (44, slot.getHeight())));
    }
    rateField->setBounds (row.items[first].currentBounds.toNearestInt());
    depthField->setBounds (row.items[first + 2].currentBounds.toNearestInt());
    phaseField->setBounds (row.items[first + 4].currentBounds.toNearestInt());
}
} // namespace quarlow::ui::widgets
