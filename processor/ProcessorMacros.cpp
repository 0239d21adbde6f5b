// The four macros: latched values for the voice, names, targets, randomising and their state.
#include "parameters/ParameterTable.h"
#include "processor/state/StateChildren.h"
#include "QuarlowAudioProcessor.h"

namespace
{
bool isMacroIndex (int macro) noexcept { return macro >= 0 && macro < quarlow::numMacros; }

juce::String macroParameterId (int macro) { return quarlow::params::macroValue (macro + 1).id; }
} // namespace

float QuarlowAudioProcessor::readMacroParameter (size_t macro, float fallback) const noexcept
{
    float v;
    if (macroParameters[macro] != nullptr)
        v = macroParameters[macro]->getValue();
    else if (macroRawValues[macro] != nullptr)
        v = macroRawValues[macro]->load (std::memory_order_relaxed);
    else
        return fallback;
    return juce::jlimit (0.0f, 1.0f, v);
}

void QuarlowAudioProcessor::latchMacroValues() noexcept
{
    for (size_t m = 0; m < macroValues.size(); ++m)
    {
        // A learnt controller's move reaches the parameter only with the next tick, yet the sound
        // plays it at once, as it does every other learnt parameter: its raw value holds it.
        const bool learntMovePending = macroRawValues[m] != nullptr && midiLearn.isPending (macroParameterIndices[m]);
        const float v = learntMovePending ? juce::jlimit (0.0f, 1.0f, macroRawValues[m]->load (std::memory_order_relaxed))
                                          : readMacroParameter (m, macroValues[m].load (std::memory_order_relaxed));
        if (std::abs (v - macroValues[m].load (std::memory_order_relaxed)) > 1.0e-6f)
            macroValues[m].store (v, std::memory_order_relaxed);
    }

    // The voice reads them from the engine for the whole block.
    std::array<float, quarlow::numMacros> latched {};
    for (size_t m = 0; m < latched.size(); ++m)
        latched[m] = macroValues[m].load (std::memory_order_relaxed);
    engine.setMacroValues (latched);
}

float QuarlowAudioProcessor::getMacroValue (int macro) const noexcept
{
    if (! isMacroIndex (macro))
        return 0.0f;
    // The parameter, not the copy that each block latches for the voice: with no audio running (a
    // stopped host, the standalone program without a device) an undo or the host's automation
    // moves the macro all the same, and the cards, the rings and the next move start from there.
    const auto m = static_cast<size_t> (macro);
    return readMacroParameter (m, macroValues[m].load (std::memory_order_relaxed));
}

void QuarlowAudioProcessor::writeMacroParameter (int macro, float value, int phase)
{
    auto* parameter = apvts.getParameter (macroParameterId (macro));
    if (parameter == nullptr)
        return;

    if (phase == 0)
        parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    if (phase == 2)
        parameter->endChangeGesture();
}

void QuarlowAudioProcessor::setMacroValue (int macro, float value, int phase)
{
    if (! isMacroIndex (macro))
        return;
    const float v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    // The parameter first: each block latches from it and overwrites the copy. Written the other
    // way round, a block between the two writes hands the voice the new value and the next one
    // the old, and leaves the copy at the old value after the move.
    writeMacroParameter (macro, v, phase);
    macroValues[static_cast<size_t> (macro)].store (v, std::memory_order_relaxed);
}

juce::String QuarlowAudioProcessor::getMacroName (int macro) const
{
    if (! isMacroIndex (macro))
        return {};
    const juce::ScopedLock lock (macroLock);
    return macros[static_cast<size_t> (macro)].name;
}

void QuarlowAudioProcessor::setMacroName (int macro, const juce::String& name)
{
    if (! isMacroIndex (macro))
        return;
    bool renamed = false;
    {
        const juce::ScopedLock lock (macroLock);
        auto& info = macros[static_cast<size_t> (macro)];
        renamed = info.name != name;
        info.name = name;
    }
    presetDirty.store (true);
    macroChangeBroadcaster.sendChangeMessage();
    if (renamed)
        tellHostOfStateEdit();
}

QuarlowAudioProcessor::MacroTarget QuarlowAudioProcessor::getMacroTarget (int macro, int target) const
{
    if (! isMacroIndex (macro) || target < 0 || target >= 8)
        return {};

    MacroTarget result;
    result.slot = target + 1;
    const auto& found = macroTargetParameters[static_cast<size_t> (macro)][static_cast<size_t> (target)];
    if (auto* dest = found.destination)
    {
        result.destinationIndex = dest->getIndex();
        result.assigned = result.destinationIndex > 0;
        if (result.destinationIndex > 0 && result.destinationIndex < dest->choices.size())
            result.destinationName = dest->choices[result.destinationIndex];
    }
    if (result.destinationName.isEmpty())
        result.destinationName = "UNASSIGNED";
    if (auto* depth = found.depth)
        result.depth = depth->load (std::memory_order_relaxed);
    return result;
}

QuarlowAudioProcessor::MacroTargets QuarlowAudioProcessor::getMacroTargets (int macro) const
{
    MacroTargets targets;
    for (int t = 0; t < 8; ++t)
        targets[static_cast<size_t> (t)] = getMacroTarget (macro, t);
    return targets;
}

bool QuarlowAudioProcessor::isMacroAssigned (int macro) const
{
    if (! isMacroIndex (macro))
        return false;
    for (int t = 0; t < 8; ++t)
        if (getMacroTarget (macro, t).destinationIndex > 0)
            return true;
    return false;
}

void QuarlowAudioProcessor::randomiseMacro (int macro, float amount)
{
    if (! isMacroIndex (macro))
        return;

    const float a = std::isfinite (amount) ? juce::jlimit (0.0f, 1.0f, amount) : 0.0f;
    const float b = getMacroValue (macro);
    const float r = juce::Random::getSystemRandom().nextFloat();
    const float next = b <= 0.001f ? r * a : juce::jlimit (0.0f, 1.0f, b + (2.0f * r - 1.0f) * a);

    // One host gesture from where the macro stands to its new value.
    setMacroValue (macro, b, 0);
    setMacroValue (macro, next, 1);
    setMacroValue (macro, next, 2);
    macroChangeBroadcaster.sendChangeMessage();
}

void QuarlowAudioProcessor::randomiseAllMacros (float amount)
{
    for (int m = 0; m < quarlow::numMacros; ++m)
        randomiseMacro (m, amount);
    macroChangeBroadcaster.sendChangeMessage();
}

void QuarlowAudioProcessor::resetMacroValues()
{
    for (int m = 0; m < quarlow::numMacros; ++m)
    {
        setMacroValue (m, getMacroValue (m), 0);
        setMacroValue (m, 0.0f, 1);
        setMacroValue (m, 0.0f, 2);
        macroChangeBroadcaster.sendChangeMessage();
    }
    macroChangeBroadcaster.sendChangeMessage();
}

void QuarlowAudioProcessor::writeMacrosState (juce::ValueTree& tree) const
{
    quarlow::removeChildrenOfType (tree, "MACROS");

    juce::ValueTree macrosTree ("MACROS");
    const juce::ScopedLock lock (macroLock);
    for (int m = 0; m < quarlow::numMacros; ++m)
    {
        const auto& info = macros[static_cast<size_t> (m)];
        juce::ValueTree macro ("MACRO");
        macro.setProperty ("index", m, nullptr);
        macro.setProperty ("name", info.name, nullptr);
        macro.setProperty ("dest", info.destinationParamId, nullptr);
        macro.setProperty ("depth", static_cast<double> (info.amount), nullptr);
        macrosTree.appendChild (macro, nullptr);
    }
    tree.appendChild (macrosTree, nullptr);
}

void QuarlowAudioProcessor::readMacrosState (const juce::ValueTree& tree)
{
    const auto defaults = quarlow::defaultMacros();
    auto restored = defaults;

    for (const auto& child : tree.getChildWithName ("MACROS"))
    {
        if (! child.hasType ("MACRO"))
            continue;
        const int i = child.getProperty ("index", -1);
        if (! isMacroIndex (i))
            continue;
        const auto& fallback = defaults[static_cast<size_t> (i)];
        auto& info = restored[static_cast<size_t> (i)];
        info.name = child.getProperty ("name", fallback.name).toString();
        info.destinationParamId = child.getProperty ("dest", fallback.destinationParamId).toString();
        const double depth = child.getProperty ("depth", static_cast<double> (fallback.amount));
        info.amount = std::isfinite (depth) ? static_cast<float> (juce::jlimit (-1.0, 1.0, depth)) : fallback.amount;
    }

    const juce::ScopedLock lock (macroLock);
    macros = restored;
}
