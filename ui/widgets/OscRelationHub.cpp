/*
 * Lets the user choose how the two oscillators relate and set detune, drift and phase between
 * them. Chips and the detune menu write parameters, and two listeners bring the result back into
 * the view, so a change from elsewhere takes the same path. The detune knob serves two parameters,
 * one in cents and one in hertz, and boundDetuneId records which of them it is attached to. Unit
 * conversion and the copying of linked changes are left to LinkedOscillatorMirror.
 */
#include "ui/widgets/OscRelationHub.h"
#include "parameters/ParameterTable.h"

#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "ui/ComponentProperties.h"
#include "ui/FormatNumber.h"
#include "ui/matrix/ControlWiring.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/CardKnobs.h"
#include "ui/widgets/SoundValueFormats.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
const juce::String hubTitle (juce::CharPointer_UTF8 ("Oscillator relationship \xe2\x80\x94 detune, drift, phase and voicing"));

juce::String hertzDetuneText (double value)
{
    return juce::String (formatNumber (value, 1, true, false, false)) + " Hz";
}

juce::String centsDetuneText (double value)
{
    return formatSignedInteger ((int) std::nearbyint (value), true, false) + " ct";
}

// The fallback covers both a missing parameter and one that is not a choice, since dynamic_cast
// gives null for either.
int choiceOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id, int fallback)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
    return choice != nullptr ? choice->getIndex() : fallback;
}

// The host takes normalised values, so the index is converted first: with three choices, index 1
// becomes 0.5 and index 2 becomes 1.
void writeChoice (juce::AudioProcessorValueTreeState& tree, const juce::String& id, int index)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
    if (choice == nullptr)
        return;
    choice->beginChangeGesture();
    choice->setValueNotifyingHost (choice->convertTo0to1 ((float) index));
    choice->endChangeGesture();
}
} // namespace

OscRelationHub::OscRelationHub (QuarlowAudioProcessor& p) : apvts (p.apvts), processor (p)
{
    setTitle (hubTitle);
    properties::setCardName (*this, "OSCILLATORS");
    // A chip only writes the relation; which chip looks selected is decided later in
    // refreshRelationView.
    const auto makeChip = [this] (const char* text, const char* tooltip, int index)
    {
        auto chip = std::make_unique<tessik::widgets::ChipButton> (text, 0);
        chip->setTooltip (tooltip);
        chip->onClick = [this, index] { setRelation (index); };
        addAndMakeVisible (*chip);
        return chip;
    };
    splitChip = makeChip ("SPLIT", "OSC 2 runs independently. Offset controls apply to OSC 2.", 0);
    linkedChip = makeChip ("LINKED", "OSC 2 mirrors OSC 1 with offsets.", 1);
    cloneChip = makeChip ("CLONE", "OSC 2 is an exact copy of OSC 1. Offsets disabled.", 2);

    // Created without formatter or parameter: syncDetuneBinding supplies both at the end of the
    // constructor.
    detuneKnob = makeKnob ("DETUNE", nullptr, 2, true, false);
    detuneKnob->setCompact (true);
    detuneKnob->setTooltip (juce::String (juce::CharPointer_UTF8 (
        "Static OSC 2 detune \xe2\x80\x94 the Reese. Right-click for cents / Hz unit.")));
    // The tick is worked out each time the menu is built. The actions hold a SafePointer because
    // the hub may be deleted while the menu is still open.
    detuneKnob->setContextMenuExtension ([this] (juce::PopupMenu& menu)
    {
        menu.addSectionHeader ("Detune unit");
        const auto cents = boundDetuneId == params::osc2Detune.id;
        menu.addItem ("Cents", true, cents, [safe = juce::Component::SafePointer<OscRelationHub> (this)]
                      { if (safe != nullptr) safe->chooseDetuneUnit (0); });
        menu.addItem ("Hertz", true, ! cents, [safe = juce::Component::SafePointer<OscRelationHub> (this)]
                      { if (safe != nullptr) safe->chooseDetuneUnit (1); });
    });
    addAndMakeVisible (*detuneKnob);

    driftKnob = makeKnob ("DRIFT", formatPercent, 0, false, false);
    driftKnob->setCompact (true);
    driftKnob->setTooltip ("Slow analog pitch wander between OSC 1 and OSC 2");
    driftKnob->attachToParameter (apvts, params::oscDrift.id);
    matrix::wireKnobIfModulatable (*driftKnob, processor, params::oscDrift.id);
    addAndMakeVisible (*driftKnob);

    phaseKnob = makeKnob ("PHASE", degreesText, 0, true, false);
    phaseKnob->setCompact (true);
    phaseKnob->setTooltip ("OSC 2 phase offset");
    phaseKnob->attachToParameter (apvts, params::osc2PhaseOffset.id);
    matrix::wireKnobIfModulatable (*phaseKnob, processor, params::osc2PhaseOffset.id);
    addAndMakeVisible (*phaseKnob);

    using tessik::widgets::AsyncParamListener;
    relationListener = AsyncParamListener::forComponent (apvts, { params::oscRelation.id }, *this,
                                                         [] (OscRelationHub& hub) { hub.refreshRelationView(); });
    // A unit change from anywhere only rebinds: the menu converts before it writes the unit.
    detuneModeListener = AsyncParamListener::forComponent (apvts, { params::detuneMode.id }, *this,
                                                           [] (OscRelationHub& hub) { hub.syncDetuneBinding(); });
    mirror = std::make_unique<LinkedOscillatorMirror> (processor);

    syncDetuneBinding();
    refreshRelationView();
}

OscRelationHub::~OscRelationHub()
{
    // Ends the callbacks into the hub before its chips and knobs are destroyed.
    mirror.reset();
    relationListener.reset();
    detuneModeListener.reset();
}

void OscRelationHub::setRelation (int index)
{
    writeChoice (apvts, params::oscRelation.id, index);
}

void OscRelationHub::setDetuneMode (int index)
{
    writeChoice (apvts, params::detuneMode.id, index);
}

void OscRelationHub::chooseDetuneUnit (int index)
{
    {
        // The converted detune and its unit are one edit.
        const quarlow::ScopedUndoStep step (processor.undoSteps);
        // The conversion needs the ID of the old unit, so it runs before the mode is written and
        // before boundDetuneId moves on.
        mirror->convertDetuneToUnit (boundDetuneId, index);
        setDetuneMode (index);
    }
    // Rebinds at once without waiting for the listener, whose later call finds the ID unchanged
    // and returns.
    syncDetuneBinding();
}

void OscRelationHub::refreshRelationView()
{
    const auto index = choiceOf (apvts, params::oscRelation.id, 0);
    splitChip->setSelected (index == 0);
    linkedChip->setSelected (index == 1);
    cloneChip->setSelected (index == 2);
    // In CLONE the offsets do nothing: the knobs are disabled, and a disabled knob draws itself
    // at 35 %. Dimming the component as well would leave them at a barely visible 12 %.
    for (auto* knob : { detuneKnob.get(), driftKnob.get(), phaseKnob.get() })
    {
        knob->setEnabled (index != 2);
        knob->setAlpha (1.0f);
    }
}

// Moves the knob to the parameter of the current unit. The early return spares a new attachment
// when the unit has not changed.
void OscRelationHub::syncDetuneBinding()
{
    const auto id = detuneIdForUnit (choiceOf (apvts, params::detuneMode.id, 0));
    if (id == boundDetuneId)
        return;
    boundDetuneId = id;
    // Set before attaching, so that the new parameter's value is not shown with the old unit.
    detuneKnob->setValueFormatter (id == params::osc2Detune.id ? centsDetuneText : hertzDetuneText);
    detuneKnob->attachToParameter (apvts, id);
}

void OscRelationHub::mirrorLinkedChange (const juce::String& id)
{
    mirror->mirrorLinkedChange (id);
}

double OscRelationHub::realParameterValue (const juce::String& id) const
{
    return mirror->realParameterValue (id);
}

void OscRelationHub::setRealParameterValue (const juce::String& id, double value)
{
    mirror->setRealParameterValue (id, value);
}

void OscRelationHub::paint (juce::Graphics& g)
{
    // 0 means that there is no layout to draw a line in.
    if (separatorY <= 0)
        return;
    g.setColour (token (Token::borderHair).withAlpha (0.55f));
    g.fillRect (0, separatorY, getWidth(), 1);
}

// Takes the chips from the top and the two small knobs from the bottom, and centres DETUNE in what
// remains. A hub of 240 by 300 leaves it 224 by 166.
void OscRelationHub::resized()
{
    if (getLocalBounds().isEmpty())
    {
        for (auto* c : getChildren())
            c->setBounds ({});
        separatorY = 0;
        return;
    }
    auto content = getLocalBounds().reduced (8);
    auto chips = content.removeFromTop (24);
    content.removeFromTop (8);
    auto bottom = content.removeFromBottom (juce::jmin (78, content.getHeight()));
    content.removeFromBottom (juce::jmin (8, content.getHeight()));

    // The last chip takes the remainder of the division: 224 px give 74, 74 and 76.
    const auto cell = chips.getWidth() / 3;
    splitChip->setBounds (chips.removeFromLeft (cell));
    linkedChip->setBounds (chips.removeFromLeft (cell));
    cloneChip->setBounds (chips);

    detuneKnob->setBounds (content.withSizeKeepingCentre (juce::jmin (104, content.getWidth()), juce::jmin (108, content.getHeight())));
    // The line crosses the hub 28 px below the knob's top edge. It is drawn in paint(), so the
    // knob covers its middle part.
    separatorY = detuneKnob->getY() + 28;

    const auto half = juce::jmax (0, (bottom.getWidth() - 8) / 2);
    const auto left = bottom.removeFromLeft (half);
    bottom.removeFromLeft (juce::jmin (8, bottom.getWidth()));
    for (auto [knob, area] : { std::pair { driftKnob.get(), left }, std::pair { phaseKnob.get(), bottom } })
        knob->setBounds (area.withSizeKeepingCentre (juce::jmin (44, area.getWidth()), juce::jmin (104, area.getHeight())));
}

// The hub is a member, and adding it as a child by reference does not hand its ownership to JUCE.
CentrePanel::CentrePanel (QuarlowAudioProcessor& processor) : hub (processor)
{
    setTitle (hubTitle);
    addAndMakeVisible (hub);
}

void CentrePanel::resized()
{
    hub.setBounds (getLocalBounds());
}
} // namespace quarlow::ui::widgets
