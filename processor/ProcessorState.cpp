// The saved state: the parameter tree with the macros, pattern, MIDI-learn map and editor state,
// migrated and sanitised on the way in.
#include "parameters/ParameterTable.h"
#include "processor/parameters/ParameterWrite.h"
#include "processor/realtime/ScopedAtomicFlag.h"
#include "processor/state/BinaryStateXml.h"
#include "processor/state/OneEntryPerParameter.h"
#include "processor/state/SoundDiodeLevel.h"
#include "processor/state/StateChildren.h"
#include "processor/state/StateIdentifiers.h"
#include "processor/state/StateMigration.h"
#include "processor/state/StateOwnership.h"
#include "processor/state/StorableText.h"
#include "processor/state/StoredParameterValues.h"
#include "QuarlowAudioProcessor.h"

#include <cmath>

namespace
{
juce::ValueTree buildMidiLearnTree (const QuarlowAudioProcessor& processor)
{
    juce::ValueTree learn ("MIDILEARN");
    const auto& parameters = processor.getRangedParameters();
    for (int cc = 0; cc < quarlow::MidiLearnMap::numControllers; ++cc)
    {
        const int index = processor.getControllerMapping (cc);
        if (index < 0 || static_cast<size_t> (index) >= parameters.size() || parameters[static_cast<size_t> (index)] == nullptr)
            continue;
        juce::ValueTree map ("MAP");
        map.setProperty ("cc", cc, nullptr);
        map.setProperty ("param", parameters[static_cast<size_t> (index)]->getParameterID(), nullptr);
        learn.appendChild (map, nullptr);
    }
    return learn;
}

bool nearlyEqual (float a, float b)
{
    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// A route's source or destination: parameter `index` chooses from the matrix's lists.
bool choosesARouteEnd (size_t index)
{
    if (index >= quarlow::params::table.size())
        return false;
    const auto list = quarlow::params::table[index].choices;
    return list == quarlow::params::List::modSource || list == quarlow::params::List::modDestination;
}
} // namespace

//==============================================================================
juce::ValueTree QuarlowAudioProcessor::createStateTree()
{
    auto tree = apvts.copyState();
    writeControllerValuesNotYetHeard (tree);
    writeMacrosState (tree);
    writePatternState (tree);
    quarlow::presets::stampStateVersion (tree);
    return tree;
}

void QuarlowAudioProcessor::writeControllerValuesNotYetHeard (juce::ValueTree& tree) const
{
    // A learnt controller's value reaches the parameter tree only with the next tick, yet the
    // sound already plays it. The copy takes it from the raw value; the tick still tells the host,
    // which must not be told from here (hosts save from any thread).
    for (size_t i = 0; i < rangedParameters.size(); ++i)
    {
        auto* parameter = rangedParameters[i];
        auto* raw = rawParameterValues[i];
        if (parameter == nullptr || raw == nullptr || ! midiLearn.isPending (static_cast<int> (i)))
            continue;
        if (auto param = quarlow::presets::findStateParam (tree, parameter->getParameterID()); param.isValid())
            param.setProperty ("value", raw->load (std::memory_order_relaxed), nullptr);
    }
}

std::unique_ptr<juce::XmlElement> QuarlowAudioProcessor::createPresetXml()
{
    auto xml = createUserSoundTree().createXml();
    if (xml != nullptr)
        quarlow::xml::makeStorable (*xml);
    return xml;
}

juce::ValueTree QuarlowAudioProcessor::createUserSoundTree()
{
    // During an audition the sound on the parameters is only lent: a preset saved or a sound
    // captured meanwhile is the user's sound, as a state saved meanwhile is. The user's tree holds
    // its values as they stood when the audition began; its macros and pattern were kept beside it.
    const juce::ScopedLock lock (auditionLock);
    if (runningAudition.load() == 0)
        return createStateTree();

    auto tree = auditionUserTree.createCopy();
    for (const auto* type : { "MACROS", "PATTERN" })
    {
        quarlow::removeChildrenOfType (tree, type);
        if (const auto kept = auditionUserExtras.getChildWithName (type); kept.isValid())
            tree.appendChild (kept.createCopy(), nullptr);
    }
    quarlow::presets::stampStateVersion (tree);
    return tree;
}

void QuarlowAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // During an audition the sound on the parameters is only lent: the user's is the one to keep.
    const juce::ScopedLock lock (auditionLock);
    if (runningAudition.load() != 0)
    {
        destData = auditionUserState;
        return;
    }
    writeStateInformation (destData);
}

void QuarlowAudioProcessor::writeStateInformation (juce::MemoryBlock& destData)
{
    auto tree = createStateTree();

    quarlow::removeChildrenOfType (tree, "MIDILEARN");
    auto learn = buildMidiLearnTree (*this);
    if (learn.getNumChildren() > 0)
        tree.appendChild (learn, nullptr);

    quarlow::removeChildrenOfType (tree, "UISTATE");
    juce::ValueTree ui ("UISTATE");
    {
        const juce::ScopedLock lock (presetLock);
        if (presetName.isNotEmpty())
            ui.setProperty ("presetName", presetName, nullptr);
        if (presetSource.isNotEmpty())
            ui.setProperty ("presetSource", presetSource, nullptr);
    }
    ui.setProperty ("presetDirty", presetDirty.load(), nullptr);
    ui.setProperty ("activeView", activeView, nullptr);
    ui.setProperty ("canvasDisclosure", canvasDisclosure, nullptr);
    tree.appendChild (ui, nullptr);

    if (auto xml = tree.createXml())
    {
        quarlow::xml::makeStorable (*xml);
        copyXmlToBinary (*xml, destData);
    }
}

void QuarlowAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadStateInformation (data, sizeInBytes);
}

bool QuarlowAudioProcessor::loadStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;
    const auto xml = quarlow::readXmlFromBinaryState (data, sizeInBytes);
    // Something that is not this synth's sound changes nothing. Compared exactly: the framework's
    // tag check ignores case, and a root of another case would rename the parameter tree itself,
    // after which no preset matches it.
    if (xml == nullptr || xml->getTagName() != apvts.state.getType().toString())
        return refuseState ("it is damaged or not a Quarlow sound");

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return refuseState ("it is damaged");
    // Another plug-in's tree may bear the same root name; loaded, it gave the default sound.
    if (! quarlow::presets::isSoundOfThisSynth (tree, parameterIds))
        return refuseState ("it is another plug-in's");

    // A loaded state replaces whatever an audition lent; giving the user's sound back afterwards
    // would undo the host's load.
    const juce::ScopedLock lock (auditionLock);
    dropAudition();

    sanitiseParameterState (tree);
    replaceParameterTree (tree);
    undoManager.clearUndoHistory();

    midiLearn.clearMappings();
    for (const auto& map : apvts.state.getChildWithName (quarlow::state_ids::midiLearn))
    {
        if (! map.hasType (quarlow::state_ids::map))
            continue;
        const int cc = map.getProperty (quarlow::state_ids::cc, -1);
        const int index = parameterIds.find (map.getProperty (quarlow::state_ids::mappedParam));
        if (cc >= 0 && cc < quarlow::MidiLearnMap::numControllers && index >= 0)
            midiLearn.setMapping (cc, index);
    }

    const auto ui = apvts.state.getChildWithName (quarlow::state_ids::uiState);
    {
        const juce::ScopedLock nameLock (presetLock);
        presetName = ui.getProperty (quarlow::state_ids::presetName, juce::String()).toString();
        presetSource = ui.getProperty (quarlow::state_ids::presetSource, juce::String()).toString();
    }
    // Hosts read the program after a load (and are not told from the state thread).
    followProgramOfSource (getPresetSource());
    presetDirty.store (static_cast<bool> (ui.getProperty (quarlow::state_ids::presetDirty, false)));
    // Kept as stored, so that a save writes back what was loaded; the editor opens the Sound page
    // for an index that names none of its other pages.
    activeView = static_cast<int> (ui.getProperty (quarlow::state_ids::activeView, 0));
    canvasDisclosure = ui.getProperty (quarlow::state_ids::canvasDisclosure, 0);

    readMacrosState (apvts.state);
    takeMacroValuesFromParameters();
    macroChangeBroadcaster.sendChangeMessage();

    readPatternState (apvts.state);
    patternUndo.patternReplaced();
    patternChangeBroadcaster.sendChangeMessage();

    resetPending.store (true);
    return true;
}

bool QuarlowAudioProcessor::refuseState (const juce::String& reason)
{
    juce::Logger::writeToLog ("Quarlow did not load the state it was given, as " + reason + ": its sound stays as it was.");
    return false;
}

void QuarlowAudioProcessor::takeMacroValuesFromParameters()
{
    for (size_t m = 0; m < macroValues.size(); ++m)
        macroValues[m].store (readMacroParameter (m, 0.0f));
}

juce::ValueTree QuarlowAudioProcessor::captureSound() { return createUserSoundTree(); }

bool QuarlowAudioProcessor::recallSound (const juce::ValueTree& sound)
{
    if (! sound.isValid() || ! sound.hasType (apvts.state.getType()))
        return false;

    auto tree = sound.createCopy();
    sanitiseParameterState (tree);

    const juce::ScopedLock lock (auditionLock);
    // Whether the preset becomes unsaved is measured against the user's own sound, not against a
    // sound an audition lends the parameters.
    const auto userSound = createUserSoundTree();
    const bool changesBesideParameters = ! tree.getChildWithName ("MACROS").isEquivalentTo (userSound.getChildWithName ("MACROS"))
                                         || ! tree.getChildWithName ("PATTERN").isEquivalentTo (userSound.getChildWithName ("PATTERN"))
                                         || quarlow::presets::diodeLevelOf (tree) != quarlow::presets::diodeLevelOf (userSound);
    bool changesUserSound = changesBesideParameters;

    // A sound recalled while an audition runs replaces the lent one; giving the user's sound back
    // afterwards would undo the recall.
    dropAudition();

    // Hosts record a recall as edits: each parameter it moves gets a gesture around its change.
    std::vector<juce::RangedAudioParameter*> moved;
    for (auto* parameter : rangedParameters)
    {
        if (parameter == nullptr)
            continue;
        const auto& id = parameter->getParameterID();
        const auto recalledValue = static_cast<float> (quarlow::presets::findStateParam (tree, id).getProperty ("value"));
        const float normalised = parameter->convertTo0to1 (recalledValue);
        if (! nearlyEqual (normalised, parameter->getValue()))
            moved.push_back (parameter);
        const auto userValue = quarlow::presets::findStateParam (userSound, id).getProperty ("value");
        if (userValue.isVoid() || ! nearlyEqual (normalised, parameter->convertTo0to1 (static_cast<float> (userValue))))
            changesUserSound = true;
    }

    for (auto* parameter : moved)
        parameter->beginChangeGesture();
    replaceParameterTree (tree);
    for (auto* parameter : moved)
        parameter->endChangeGesture();
    undoManager.clearUndoHistory();
    if (changesUserSound)
        presetDirty.store (true);

    readMacrosState (apvts.state);
    takeMacroValuesFromParameters();
    macroChangeBroadcaster.sendChangeMessage();
    readPatternState (apvts.state);
    patternUndo.patternReplaced();
    patternChangeBroadcaster.sendChangeMessage();
    // The parameters' moves reached the host as edits; the macros and pattern it must be told of.
    if (changesBesideParameters)
        tellHostOfStateEdit();
    return true;
}

//==============================================================================
void QuarlowAudioProcessor::sanitiseParameterState (juce::ValueTree& tree)
{
    // Before the upgrade, so that it too reads the entry that plays.
    quarlow::presets::keepOneEntryPerParameter (tree, parameterIds);
    quarlow::presets::migrateState (tree);

    const auto defaultOf = [] (const juce::RangedAudioParameter& parameter)
    { return parameter.getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue())); };

    // Each child is matched to its parameter through the id index; the parameters it names are
    // marked for the pass below.
    std::vector<bool> mentioned (rangedParameters.size(), false);
    for (auto child : tree)
    {
        const auto* id = child.getPropertyPointer (quarlow::state_ids::id);
        const int index = id != nullptr ? parameterIds.find (*id) : -1;
        if (index < 0)
            continue;
        const auto& parameter = *rangedParameters[static_cast<size_t> (index)];
        mentioned[static_cast<size_t> (index)] = true;

        const auto& range = parameter.getNormalisableRange();
        // An entry without its value counts as absent: it takes the default, as an absent one does
        // below, rather than whatever the parameter held before (which the next save would miss).
        const auto* value = child.getPropertyPointer (quarlow::state_ids::value);
        if (value == nullptr)
        {
            child.setProperty (quarlow::state_ids::value, defaultOf (parameter), nullptr);
            continue;
        }
        const float stored = *value;
        if (std::isfinite (stored))
        {
            // The range's own snapping, or whole steps of its interval. A source or destination
            // past the end of its list is one this build does not know (a newer build's, a damaged
            // file's): its route is off rather than moved to whatever the list ends with.
            const bool unknownRouteEnd = std::round (stored) > range.end && choosesARouteEnd (static_cast<size_t> (index));
            const float clean = unknownRouteEnd ? range.start : range.snapToLegalValue (juce::jlimit (range.start, range.end, stored));
            if (! nearlyEqual (clean, stored))
                child.setProperty (quarlow::state_ids::value, clean, nullptr);
        }
        else
        {
            child.setProperty (quarlow::state_ids::value, defaultOf (parameter), nullptr);
        }
    }

    // A parameter the stored sound does not mention takes its default, so a sound never depends
    // on whatever was loaded before it.
    for (size_t i = 0; i < rangedParameters.size(); ++i)
        if (auto* parameter = rangedParameters[i]; parameter != nullptr && ! mentioned[i])
            quarlow::presets::addStateParam (tree, parameter->getParameterID(),
                                             parameter->convertFrom0to1 (parameter->getDefaultValue()));
}

void QuarlowAudioProcessor::replaceParameterTree (const juce::ValueTree& tree)
{
    // Controller values still waiting for the host belong to the sound being replaced. Dropped
    // before the replacement, so that a controller that moves during it still reaches the host.
    midiLearn.discardPending();
    const quarlow::ScopedAtomicFlag restoring (restoringState);
    const quarlow::StoredParameterValues stored (tree, parameterIds, rawParameterValues);
    takeDiodeLevelOf (tree);
    apvts.replaceState (tree);
    pushRawValuesToParameters();
    stored.restore (apvts);
}

void QuarlowAudioProcessor::takeDiodeLevelOf (const juce::ValueTree& tree)
{
    soundDiodeLevel.store (quarlow::presets::diodeLevelOf (tree), std::memory_order_relaxed);
}

void QuarlowAudioProcessor::pushRawValuesToParameters()
{
    // Every parameter whose value differs from its tree's raw value takes it, through the tree
    // and the host, so that the sound, the host and the next saved state agree.
    for (size_t i = 0; i < rangedParameters.size(); ++i)
    {
        auto* parameter = rangedParameters[i];
        auto* raw = rawParameterValues[i];
        if (parameter == nullptr || raw == nullptr)
            continue;
        const float normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (raw->load()));
        if (! nearlyEqual (normalised, parameter->getValue()))
            quarlow::writeParameterThroughTree (*parameter, raw, normalised);
    }
}
