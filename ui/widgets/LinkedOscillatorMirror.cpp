#include "ui/widgets/LinkedOscillatorMirror.h"
#include "parameters/OscillatorRows.h"

#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// The same setting of the other oscillator; empty for an id that is no oscillator setting.
juce::String counterpartOf (const juce::String& id)
{
    const auto first = params::oscillator1.settings();
    const auto second = params::oscillator2.settings();
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        if (id == first[i]->id)
            return second[i]->id;
        if (id == second[i]->id)
            return first[i]->id;
    }
    return {};
}
} // namespace

juce::String detuneIdForUnit (int unitIndex)
{
    return unitIndex == 0 ? juce::String (params::osc2Detune.id) : juce::String (params::osc2DetuneHz.id);
}

LinkedOscillatorMirror::LinkedOscillatorMirror (QuarlowAudioProcessor& processor) : apvts (processor.apvts)
{
    for (const auto* oscillator : { &params::oscillator1, &params::oscillator2 })
        for (const auto* row : oscillator->settings())
            oscSyncIds.add (row->id);
    userEdits = std::make_unique<UserGestureMarks> (processor, oscSyncIds);
    // Destroyed first (see the destructor), so no delivery reaches a mirror that is going away.
    oscSyncListener = std::make_unique<tessik::widgets::AsyncParamListener> (
        apvts, oscSyncIds, [this] (const juce::String& id) { mirrorLinkedChange (id); });
}

LinkedOscillatorMirror::~LinkedOscillatorMirror()
{
    oscSyncListener.reset();
    userEdits.reset();
}

void LinkedOscillatorMirror::mirrorLinkedChange (const juce::String& id)
{
    // Only this editor's user edits are copied: a load, undo, automation or learn keeps both oscillators as stored.
    const auto userEdit = userEdits != nullptr && userEdits->takeMark (id);
    auto* relation = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (params::oscRelation.id));
    if (! userEdit || relation == nullptr || relation->getIndex() != 1)
        return;
    const auto other = counterpartOf (id);
    if (other.isEmpty())
        return;
    auto* source = apvts.getParameter (id);
    auto* destination = apvts.getParameter (other);
    if (source == nullptr || destination == nullptr || std::abs (source->getValue() - destination->getValue()) <= 1.0e-6f)
        return;
    {
        // Part of the user's edit: undone with it, not on its own.
        const quarlow::ScopedUndoStep step (apvts, quarlow::ScopedUndoStep::joinOpenStep);
        destination->beginChangeGesture();
        destination->setValueNotifyingHost (source->getValue());
        destination->endChangeGesture();
    }
    // The copy is this editor's own write, not a new user edit to copy back.
    userEdits->takeMark (other);
}

void LinkedOscillatorMirror::convertDetuneToUnit (const juce::String& fromDetuneId, int unitIndex)
{
    const auto target = detuneIdForUnit (unitIndex);
    if (target == fromDetuneId)
        return;
    if (target == params::osc2DetuneHz.id)
    {
        setRealParameterValue (params::osc2DetuneHz.id, (std::pow (2.0, realParameterValue (params::osc2Detune.id) / 1200.0) - 1.0) * 440.0);
    }
    else
    {
        const auto ratio = (realParameterValue (params::osc2DetuneHz.id) + 440.0) / 440.0;
        setRealParameterValue (params::osc2Detune.id, ratio > 0.0 ? 1200.0 * std::log2 (ratio) : 0.0);
    }
}

double LinkedOscillatorMirror::realParameterValue (const juce::String& id) const
{
    if (auto* parameter = apvts.getParameter (id))
        return parameter->convertFrom0to1 (parameter->getValue());
    return 0.0;
}

void LinkedOscillatorMirror::setRealParameterValue (const juce::String& id, double value)
{
    auto* parameter = apvts.getParameter (id);
    if (parameter == nullptr)
        return;
    const auto& range = parameter->getNormalisableRange();
    const auto snapped = range.snapToLegalValue ((float) juce::jlimit ((double) range.start, (double) range.end, value));
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (snapped)));
    parameter->endChangeGesture();
}
} // namespace quarlow::ui::widgets
