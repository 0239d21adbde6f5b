#include "ControlWiring.h"

#include "ControlRegistry.h"
#include "HandMadeRoute.h"
#include "dsp/modulation/ModDestinationTable.h"
#include "ModSources.h"
#include "ModulationIndicators.h"
#include "ModulationReadout.h"
#include "processor/QuarlowAudioProcessor.h"
#include "RouteOperations.h"

#include <memory>

namespace quarlow::ui::matrix
{
namespace
{
juce::StringArray sourceLabels()
{
    juce::StringArray labels;
    for (int source = 1; source <= 16; ++source)
        labels.add (modSources[(size_t) source].label);
    return labels;
}

// A source dropped on a control or chosen from its menu: its route, and what the control's editor
// adds to it, one edit.
bool assignRouteOnControl (QuarlowAudioProcessor& processor, const juce::Component& control, int source, int destination)
{
    return assignRouteByHand (processor, ControlRegistry::forComponent (&control), source, destination);
}

float plainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// The depth parameter that one slider drag edits, found when the drag begins: the drag's writes
// and its end then reach the same parameter even when the matrix changes under it.
struct DepthEdit
{
    juce::RangedAudioParameter* parameter = nullptr;

    DepthEdit() = default;
    // The control's callbacks hold the last reference: a control that goes, or is wired again,
    // in the middle of a drag still ends the drag's host gesture.
    ~DepthEdit() { finish(); }
    DepthEdit (const DepthEdit&) = delete;
    DepthEdit& operator= (const DepthEdit&) = delete;

    void finish()
    {
        if (parameter != nullptr)
            parameter->endChangeGesture();
        parameter = nullptr;
    }
};

template <typename Control>
void installDepthCallbacks (Control& control, QuarlowAudioProcessor& processor, int destination)
{
    auto edit = std::make_shared<DepthEdit>();
    auto* p = &processor;
    control.setDepthCallbacks (
        [p, destination]
        {
            auto* parameter = routeDepthParameter (*p, destination);
            return parameter != nullptr ? plainValue (*parameter) : 0.0f;
        },
        [p, destination, edit]
        {
            edit->finish(); // a begin without its end must not leave a gesture open
            edit->parameter = routeDepthParameter (*p, destination);
            if (edit->parameter != nullptr)
                edit->parameter->beginChangeGesture();
        },
        [p, destination, edit] (float x)
        {
            const float depth = juce::jlimit (-1.0f, 1.0f, x); // signed: an inverted route stays inverted
            if (edit->parameter != nullptr)
            {
                edit->parameter->setValueNotifyingHost (edit->parameter->convertTo0to1 (depth));
                return;
            }
            if (auto* parameter = routeDepthParameter (*p, destination))
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (depth));
                parameter->endChangeGesture();
            }
        },
        [edit] { edit->finish(); });
}

// The processor's learn slot decides: armed for this parameter, the toggle cancels; otherwise it
// arms this one (which disarms any other). Every control then shows what the processor holds.
template <typename Control>
std::function<void()> midiLearnToggle (Control& control, QuarlowAudioProcessor& processor, const juce::String& parameterId)
{
    juce::Component::SafePointer<Control> safe (&control);
    auto* p = &processor;
    return [safe, p, parameterId]
    {
        auto* c = safe.getComponent();
        if (c == nullptr)
            return;
        if (p->isMidiLearnArmedFor (parameterId))
            p->cancelMidiLearn();
        else
            p->beginMidiLearn (parameterId);
        syncMidiLearnIndicators (*p, ControlRegistry::forComponent (c));
        if (const bool armed = p->isMidiLearnArmedFor (parameterId); c->isMidiLearnActive() != armed)
            c->setMidiLearnActive (armed); // a control out of the registry shows it too
    };
}

// "Reveal in matrix" goes to the registry the control was wired into, while it exists.
std::function<void()> revealInOwnRegistry (int destination)
{
    juce::WeakReference<ControlRegistry> registry (&ControlRegistry::instance());
    return [registry, destination]
    {
        if (auto* r = registry.get())
            r->revealDestination (destination);
    };
}

// The hooks both controls have under the same names.
template <typename Control>
void installSharedHooks (Control& control, QuarlowAudioProcessor& processor, const juce::String& parameterId, int destination)
{
    auto* p = &processor;
    control.setAcceptsModulationDrops (true);
    control.setModulationSources (sourceLabels(), [p, destination, c = &control] (int source) { assignRouteOnControl (*p, *c, source, destination); });
    control.setModulationInfoCallbacks ([p, destination] { return describeModulation (*p, destination); },
                                        [p, destination] { removeRoutesTo (*p, destination); });
    installDepthCallbacks (control, processor, destination);
    control.setModulationColourProvider ([p, destination] { return modulationColour (*p, destination); });
    control.setOnMidiLearnToggle (midiLearnToggle (control, processor, parameterId));
    control.setOnRevealInMatrix (revealInOwnRegistry (destination));
}

// A control whose parameter no route can move takes no part in the matrix: it neither takes drops
// nor offers "Modulate from" or "Remove modulation", and has no route to describe, colour or dot.
// Only MIDI learn, which any parameter can take, stays. Whatever an earlier wiring installed goes.
template <typename Control>
void wireWithoutDestination (Control& control, QuarlowAudioProcessor& processor, const juce::String& parameterId)
{
    control.setAcceptsModulationDrops (false);
    control.setOnSourceDropped ({});
    control.setModulationSources ({}, {});
    control.setModulationInfoCallbacks ({}, {});
    control.setDepthCallbacks ({}, {}, {}, {});
    control.setModulationColourProvider ({});
    control.setSourceDotProvider ({});
    control.setOnRevealInMatrix ({});
    control.setOnMidiLearnToggle (midiLearnToggle (control, processor, parameterId));
    // Kept where the learn indicators are brought up to date, or its indicator would stay on.
    ControlRegistry::instance().registerLearnOnly (control, parameterId);
}
} // namespace

void wireKnob (tessik::widgets::Knob& knob, QuarlowAudioProcessor& processor, const juce::String& parameterId, int destination)
{
    if (! isRouteDestination (destination))
    {
        knob.setModulated (false);
        knob.setModulationOverlayProvider ({});
        wireWithoutDestination (knob, processor, parameterId);
        // Out of the registry (an entry without a destination is pruned), should it have been in.
        ControlRegistry::instance().registerKnob (knob, 0, parameterId);
        ControlRegistry::instance().pruneKnobs();
        return;
    }
    auto& registry = ControlRegistry::instance();
    registry.forgetLearnOnly (knob);
    registry.pruneKnobs();
    registry.registerKnob (knob, destination, parameterId);

    auto* p = &processor;
    knob.setModulated (findSlotForDestination (processor, destination) > 0);
    knob.setOnSourceDropped ([p, destination, control = &knob] (int source) { return assignRouteOnControl (*p, *control, source, destination); });
    installSharedHooks (knob, processor, parameterId, destination);
    knob.setModulationOverlayProvider ([p, destination] { return modulationOverlays (*p, destination); });
    knob.setSourceDotProvider ([p, destination] { return sourceDots (*p, destination); });
}

void wireScrubField (tessik::widgets::ScrubField& field, QuarlowAudioProcessor& processor, const juce::String& parameterId,
                     int destination)
{
    if (! isRouteDestination (destination))
    {
        wireWithoutDestination (field, processor, parameterId);
        ControlRegistry::instance().registerScrubField (field, 0, parameterId);
        ControlRegistry::instance().pruneScrubFields();
        return;
    }
    auto& registry = ControlRegistry::instance();
    registry.forgetLearnOnly (field);
    registry.pruneScrubFields();
    registry.registerScrubField (field, destination, parameterId);

    auto* p = &processor;
    field.setOnSourceDropped ([p, destination, control = &field] (int source) { assignRouteOnControl (*p, *control, source, destination); });
    installSharedHooks (field, processor, parameterId, destination);
    field.setSourceDotProvider (
        [p, destination]
        {
            std::vector<tessik::widgets::ScrubField::SourceDot> dots;
            for (const auto& dot : sourceDots (*p, destination))
                dots.push_back ({ dot.source, dot.colour });
            return dots;
        });
}

void wireKnobIfModulatable (tessik::widgets::Knob& knob, QuarlowAudioProcessor& processor, const juce::String& parameterId)
{
    if (const int destination = dsp::destinationIndexForParameterId (parameterId); isRouteDestination (destination))
        wireKnob (knob, processor, parameterId, destination);
}

void wireScrubFieldIfModulatable (tessik::widgets::ScrubField& field, QuarlowAudioProcessor& processor,
                                  const juce::String& parameterId)
{
    if (const int destination = dsp::destinationIndexForParameterId (parameterId); isRouteDestination (destination))
        wireScrubField (field, processor, parameterId, destination);
}
} // namespace quarlow::ui::matrix
