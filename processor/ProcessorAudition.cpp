// Auditions: another sound lent to the parameters for a moment, the user's given back exactly.
#include "parameters/ParameterTable.h"
#include "processor/realtime/ScopedAtomicFlag.h"
#include "processor/state/StateIdentifiers.h"
#include "processor/state/StateMigration.h"
#include "processor/state/StoredParameterValues.h"
#include "processor/state/StateOwnership.h"
#include "QuarlowAudioProcessor.h"

void QuarlowAudioProcessor::swapParameterTree (const juce::ValueTree& tree)
{
    // Not replaceState: that clears the undo history. The raw values go first so that the
    // parameters, taking their values from the new tree, find them held and write nothing into
    // either tree (a write there would be an undoable action).
    const quarlow::ScopedAtomicFlag restoring (restoringState);
    const quarlow::StoredParameterValues stored (tree, parameterIds, rawParameterValues);
    stored.storeRawValues();
    takeDiodeLevelOf (tree);
    apvts.state = tree;
    pushRawValuesToParameters();
    stored.restore (apvts);
}

int QuarlowAudioProcessor::beginAudition (const juce::XmlElement& preset)
{
    auto tree = juce::ValueTree::fromXml (preset);
    if (! quarlow::presets::isPresetOfThisSynth (tree, parameterIds))
        return 0;
    sanitiseParameterState (tree);
    // A preset starts with its macros at rest.
    for (int m = 1; m <= quarlow::numMacros; ++m)
        if (auto param = quarlow::presets::findStateParam (tree, quarlow::params::macroValue (m).id); param.isValid())
            param.setProperty (quarlow::state_ids::value, 0.0f, nullptr);

    const juce::ScopedLock lock (auditionLock);
    if (runningAudition.load() != 0)
        restoreAuditionedSound();

    // A learnt controller's latest move waits for the next tick to reach the parameters: it is
    // part of the user's sound, which the audition keeps aside, and must not land in the lent one.
    passControllerValuesToHost();
    writeStateInformation (auditionUserState);
    auditionUserExtras = juce::ValueTree ("AUDITIONED");
    writeMacrosState (auditionUserExtras);
    writePatternState (auditionUserExtras);
    for (size_t m = 0; m < macroValues.size(); ++m)
        auditionMacroValues[m] = macroValues[m].load();
    auditionPreviewLoop = previewLoop.load();
    auditionUserTree = apvts.state;

    swapParameterTree (tree);
    undoSteps.setSoundLent (true);
    for (auto& value : macroValues)
        value.store (0.0f);
    readMacrosState (apvts.state);
    readPatternState (apvts.state);
    macroChangeBroadcaster.sendChangeMessage();
    patternChangeBroadcaster.sendChangeMessage();

    lastAuditionToken = lastAuditionToken >= std::numeric_limits<int>::max() ? 1 : lastAuditionToken + 1;
    runningAudition.store (lastAuditionToken);
    return lastAuditionToken;
}

void QuarlowAudioProcessor::endAudition (int token)
{
    const juce::ScopedLock lock (auditionLock);
    if (token != 0 && runningAudition.load() == token)
        restoreAuditionedSound();
}

void QuarlowAudioProcessor::endRunningAudition()
{
    const juce::ScopedLock lock (auditionLock);
    if (runningAudition.load() != 0)
        restoreAuditionedSound();
}

void QuarlowAudioProcessor::restoreAuditionedSound()
{
    // A learnt controller's move still waiting for the tick moved the lent sound; the user's
    // own moves were passed on when the audition began.
    midiLearn.discardPending();
    swapParameterTree (auditionUserTree);
    readMacrosState (auditionUserExtras);
    for (size_t m = 0; m < macroValues.size(); ++m)
        macroValues[m].store (auditionMacroValues[m]);
    readPatternState (auditionUserExtras);
    previewLoop.store (auditionPreviewLoop);
    macroChangeBroadcaster.sendChangeMessage();
    patternChangeBroadcaster.sendChangeMessage();
    dropAudition();
}

void QuarlowAudioProcessor::dropAudition()
{
    runningAudition.store (0);
    undoSteps.setSoundLent (false);
    auditionUserTree = {};
    auditionUserExtras = {};
    auditionUserState.reset();
}

QuarlowAudioProcessor::LentSoundEdits::LentSoundEdits (QuarlowAudioProcessor& p) : processor (p) {}

void QuarlowAudioProcessor::LentSoundEdits::parameterChanged (const juce::String& parameterId, float newValue)
{
    // Other threads' moves (a host's automation) are left to the tree's write-back as ever: the
    // tree belongs to the message thread.
    if (processor.runningAudition.load() == 0 || processor.restoringState.load()
        || ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    if (auto param = quarlow::presets::findStateParam (processor.apvts.state, parameterId); param.isValid())
        param.setProperty (quarlow::state_ids::value, newValue, nullptr);
}
