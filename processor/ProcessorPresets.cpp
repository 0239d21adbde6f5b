// Applying presets, naming the current one, and marking it dirty when the sound moves away.
#include "parameters/ParameterTable.h"
#include "processor/parameters/ParameterWrite.h"
#include "processor/realtime/ScopedAtomicFlag.h"
#include "processor/state/StateChildren.h"
#include "processor/state/StateMigration.h"
#include "processor/state/StoredParameterValues.h"
#include "processor/state/StateOwnership.h"
#include "QuarlowAudioProcessor.h"

QuarlowAudioProcessor::DirtyTracker::DirtyTracker (QuarlowAudioProcessor& p) : processor (p) {}

void QuarlowAudioProcessor::DirtyTracker::parameterChanged (const juce::String&, float)
{
    // A move of the sound an audition lends is gone with it: the user's own sound did not change.
    if (! processor.restoringState.load() && processor.runningAudition.load() == 0)
        processor.presetDirty.store (true);
}

void QuarlowAudioProcessor::tellHostOfStateEdit()
{
    if (runningAudition.load() != 0 || restoringState.load())
        return;
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

bool QuarlowAudioProcessor::applyPresetXml (const juce::XmlElement& preset, bool keepPattern)
{
    // Anything but this synth's parameter tree changes nothing: taking its root would give the
    // live tree another type, and no saved state of the synth would load after that. Another
    // plug-in's preset of the same root name would load as the default sound.
    auto tree = juce::ValueTree::fromXml (preset);
    if (! quarlow::presets::isPresetOfThisSynth (tree, parameterIds))
    {
        juce::Logger::writeToLog ("Quarlow did not load the preset it was given, as it is not a Quarlow sound: its sound stays as it was.");
        return false;
    }

    // A sound chosen while an audition runs replaces the lent one; giving the user's sound back
    // afterwards would undo the choice. With the pattern kept, the user's sound comes back first:
    // the pattern, root, division and loop switch to keep are the user's, not the lent sound's.
    const juce::ScopedLock lock (auditionLock);
    if (keepPattern && runningAudition.load() != 0)
        restoreAuditionedSound();
    else
        dropAudition();

    sanitiseParameterState (tree);
    const bool wasPreviewLooping = previewLoop.load();

    // The kept pattern, root and division go into the preset's tree before it is put in place:
    // written back afterwards, the blocks in between played the preset's root and rate.
    if (keepPattern)
        keepPatternIn (tree);

    // Controller values still waiting for the host belong to the sound being replaced.
    midiLearn.discardPending();
    {
        const quarlow::ScopedAtomicFlag restoring (restoringState);
        const quarlow::StoredParameterValues stored (tree, parameterIds, rawParameterValues);
        takeDiodeLevelOf (tree);
        apvts.replaceState (tree);
        pushRawValuesToParameters();
        stored.restore (apvts);

        // A preset starts with its macros at rest; the write goes through the tree and the host
        // so that the sound, the host and the next saved state agree.
        for (size_t m = 0; m < macroValues.size(); ++m)
        {
            macroValues[m].store (0.0f);
            if (macroParameters[m] != nullptr)
                quarlow::writeParameterThroughTree (*macroParameters[m], macroRawValues[m], 0.0f);
        }

        // The tree takes the macros' rest into the undo history only when it next flushes its
        // parameters' values: done now, before the history is cleared, it stays out of it, and an
        // undo cannot step back into the preset's values.
        apvts.copyState();
    }
    presetDirty.store (false);
    undoManager.clearUndoHistory();

    readMacrosState (apvts.state);
    macroChangeBroadcaster.sendChangeMessage();

    readPatternState (apvts.state);
    if (keepPattern)
        previewLoop.store (wasPreviewLooping);
    else
        patternUndo.patternReplaced();
    patternChangeBroadcaster.sendChangeMessage();
    return true;
}

void QuarlowAudioProcessor::keepPatternIn (juce::ValueTree& preset)
{
    juce::ValueTree scratch ("PRESERVED");
    writePatternState (scratch);
    quarlow::removeChildrenOfType (preset, "PATTERN");
    preset.appendChild (scratch.getChildWithName ("PATTERN").createCopy(), nullptr);

    for (const auto* id : { quarlow::params::patternRoot.id, quarlow::params::patternSyncDiv.id })
    {
        auto* raw = apvts.getRawParameterValue (id);
        if (raw == nullptr)
            continue;
        // Every entry of the id goes: of two, the parameter tree would take the later.
        for (auto param = quarlow::presets::findStateParam (preset, id); param.isValid(); param = quarlow::presets::findStateParam (preset, id))
            preset.removeChild (param, nullptr);
        quarlow::presets::addStateParam (preset, id, raw->load());
    }
}

void QuarlowAudioProcessor::loadPresetXml (const juce::XmlElement& preset) { applyPresetXml (preset, false); }

juce::String QuarlowAudioProcessor::getPresetName() const
{
    const juce::ScopedLock lock (presetLock);
    return presetName;
}

juce::String QuarlowAudioProcessor::getPresetSource() const
{
    const juce::ScopedLock lock (presetLock);
    return presetSource;
}

void QuarlowAudioProcessor::setPresetName (const juce::String& name)
{
    {
        const juce::ScopedLock lock (presetLock);
        if (presetName == name)
            return;
        presetName = name;
    }
    // The sound's name is saved with the host's session.
    tellHostOfStateEdit();
}

void QuarlowAudioProcessor::setPresetNameAndSource (const juce::String& name, const juce::String& source)
{
    // The name, its source and the unsaved mark are saved with the host's session: a save that
    // changes only them must reach it, or the session comes back apart from the preset file.
    if (storePresetNameAndSource (name, source))
        tellHostOfStateEdit();
}

bool QuarlowAudioProcessor::storePresetNameAndSource (const juce::String& name, const juce::String& source)
{
    bool changed = false;
    {
        const juce::ScopedLock lock (presetLock);
        changed = presetName != name || presetSource != source;
        presetName = name;
        presetSource = source;
    }
    changed = presetDirty.exchange (false) || changed;
    // A factory sound the editor loads is the program the host shows, and a host that still
    // showed the one it last picked would not load that one again when picked.
    if (followProgramOfSource (source))
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
    return changed;
}
