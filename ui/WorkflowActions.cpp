#include "WorkflowActions.h"
#include "parameters/ParameterTable.h"

#include "processor/QuarlowAudioProcessor.h"
#include "processor/state/StorableText.h"
#include "processor/state/StoredParameterValues.h"
#include "processor/undo/ScopedUndoStep.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "ui/ParameterAccess.h"
#include "ui/settings/FileReplacement.h"
#include "ui/views/PresetXmlSource.h"
#include "ui/views/UserPresetFiles.h"

#include <cerrno>
#include <cmath>
#include <cwctype>
#include <iterator>
#include <sys/stat.h>
#include <locale.h>

namespace quarlow::ui
{
namespace
{
std::uint32_t freshSeed()
{
    std::random_device device;
    return device();
}

// Letters and digits of every script: the framework asks the C library, whose default locale
// knows only ASCII.
bool isLetterOrDigitOfAnyScript (juce::juce_wchar c)
{
    if (c < 0x80)
        return juce::CharacterFunctions::isLetterOrDigit (c);
    static const locale_t unicode = newlocale (LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t> (nullptr));
    if (unicode != static_cast<locale_t> (nullptr))
        return iswalnum_l (static_cast<wint_t> (c), unicode) != 0;
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

// A file name holds at most 255 bytes, and a save first writes a hidden temporary file named after
// the preset with some 20 more: a longer stem is cut, at a character, so that both fit.
constexpr size_t maxStemBytes = 200;

juce::String fitFileNameLength (const juce::String& stem)
{
    if (stem.getNumBytesAsUTF8() <= maxStemBytes)
        return stem;
    juce::String cut;
    size_t bytes = 0;
    for (auto p = stem.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (c);
        if (bytes > maxStemBytes)
            break;
        cut += c;
    }
    return cut;
}

// What an undo step can change: every parameter's value and the pattern.
struct SoundValues
{
    std::vector<float> parameters;
    std::vector<float> pattern;

    explicit SoundValues (const QuarlowAudioProcessor& processor)
    {
        for (const auto* raw : processor.getRawParameterValues())
            parameters.push_back (raw != nullptr ? raw->load() : 0.0f);
        pattern.push_back ((float) processor.getPatternLength());
        for (int step = 0; step < maxPatternSteps; ++step)
            for (const float v : { (float) processor.getPatternStepNote (step), (float) processor.getPatternStepFlags (step),
                                   processor.getPatternStepVelocity (step) })
                pattern.push_back (v);
    }

    bool operator== (const SoundValues& other) const { return parameters == other.parameters && pattern == other.pattern; }
    bool operator!= (const SoundValues& other) const { return ! operator== (other); }
};

juce::File appDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Quarlow");
}

// Makes the preset folder when it is missing; when that cannot be done, says why: the first
// thing on its way that is there is a file, or the folder above takes no new folder, or the disk
// is full.
std::optional<PresetSaveFailure> ensurePresetFolder (const juce::File& folder, const juce::String& name)
{
    using Reason = PresetSaveFailure::Reason;
    auto failure = [&] (Reason reason, juce::File culprit, int systemError = 0)
    {
        return PresetSaveFailure { reason, name, folder, std::move (culprit), systemError };
    };
    if (folder.isDirectory())
        return std::nullopt;
    if (folder.existsAsFile())
        return failure (Reason::notAFolder, folder);
    if (folder.createDirectory().wasOk() && folder.isDirectory())
        return std::nullopt;

    // The nearest part of the path that is there, and the first missing one below it.
    auto missing = folder;
    while (! missing.getParentDirectory().exists() && missing.getParentDirectory() != missing)
        missing = missing.getParentDirectory();
    const auto present = missing.getParentDirectory();
    if (! present.isDirectory())
        return failure (Reason::notAFolder, present);
    if (::mkdir (missing.getFullPathName().toRawUTF8(), 0777) == 0)
        return folder.createDirectory().wasOk() && folder.isDirectory() ? std::nullopt
                                                                       : std::optional (failure (Reason::folderMissing, folder));
    const int error = errno;
    if (error == EEXIST) // a link to nowhere, or something else that is no folder
        return failure (Reason::notAFolder, missing, error);
    const auto reason = presetSaveReasonFor (error);
    return failure (reason == Reason::other ? Reason::folderMissing : reason, present, error);
}
} // namespace

WorkflowActions::WorkflowActions (QuarlowAudioProcessor& p, std::optional<std::uint32_t> seed)
    : processor (p), random (seed.value_or (freshSeed()))
{
    snapshotA = processor.captureSound();
    snapshotB = snapshotA.createCopy();
}

void WorkflowActions::captureSnapshot (bool slotA) { (slotA ? snapshotA : snapshotB) = processor.captureSound(); }

bool WorkflowActions::recallSnapshot (bool slotA)
{
    const auto& snapshot = slotA ? snapshotA : snapshotB;
    // The processor works on its own copy, so the snapshot stays as it was.
    return snapshot.isValid() && processor.recallSound (snapshot);
}

bool WorkflowActions::hasSnapshot (bool slotA) const { return (slotA ? snapshotA : snapshotB).isValid(); }
bool WorkflowActions::hasBothSnapshots() const { return snapshotA.isValid() && snapshotB.isValid(); }

bool WorkflowActions::morphSnapshots (float amount)
{
    if (! hasBothSnapshots())
        return false;
    const float t = juce::jlimit (0.0f, 1.0f, amount);
    // The morph is the user's edit: a preview running gives the user's sound back first, or its
    // end would take the morph away.
    processor.endRunningAudition();
    const ScopedUndoStep step (processor.undoSteps);
    for (const auto& child : snapshotA)
    {
        if (! child.hasProperty ("id") || ! child.hasProperty ("value"))
            continue;
        const auto id = child.getProperty ("id").toString();
        const auto other = snapshotB.getChildWithProperty ("id", id);
        if (! other.isValid() || ! other.hasProperty ("value") || processor.apvts.getParameter (id) == nullptr)
            continue;
        const float a = child.getProperty ("value");
        const float b = other.getProperty ("value");
        setInUnits (id, a + (b - a) * t);
    }
    return true;
}

float WorkflowActions::draw() { return static_cast<float> (random() >> 8) / 16777216.0f; }

void WorkflowActions::setInUnits (const juce::String& parameterId, float value)
{
    if (auto* parameter = processor.apvts.getParameter (parameterId))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (value)));
        parameter->endChangeGesture();
    }
}

void WorkflowActions::randomiseChoice (const juce::String& parameterId)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (parameterId));
    if (choice == nullptr)
        return;
    const int n = choice->choices.size();
    const int index = n < 2 ? 0 : std::uniform_int_distribution<int> (0, n - 1) (random);
    setInUnits (parameterId, static_cast<float> (index));
}

void WorkflowActions::randomiseRows (const juce::String& section)
{
    if (section == "osc")
    {
        randomiseChoice (params::osc1Wave.id);
        randomiseChoice (params::osc2Wave.id);
        setInUnits (params::osc1DcwDepth.id, 0.9f * draw());
        setInUnits (params::osc2DcwDepth.id, 0.9f * draw());
        setInUnits (params::osc2Detune.id, 36.0f * draw() - 18.0f);
        setInUnits (params::reeseBeat.id, 8.0f * draw());
        setInUnits (params::reeseSpread.id, 0.65f * draw());
        setInUnits (params::pdMorphAmount.id, 0.6f * draw());
    }
    else if (section == "filter")
    {
        randomiseChoice (params::filterModel.id);
        setInUnits (params::filterCutoff.id, 11880.0f * draw() + 120.0f);
        setInUnits (params::filterReso.id, 0.72f * draw());
        setInUnits (params::filterEnvAmount.id, 50.0f * draw() - 18.0f);
    }
    else if (section == "drive")
    {
        randomiseChoice (params::driveMode.id);
        setInUnits (params::drive.id, 18.0f * draw());
        setInUnits (params::driveMix.id, 0.55f * draw() + 0.45f);
        setInUnits (params::feedbackAmount.id, 0.35f * draw());
        setInUnits (params::feedbackTone.id, 8820.0f * draw() + 180.0f);
    }
    else if (section == "movement")
    {
        randomiseChoice (params::lfo1Shape.id);
        setInUnits (params::lfo1Rate.id, 11.88f * draw() + 0.12f);
        setInUnits (params::lfo1Depth.id, draw());
        randomiseRoutes();
    }
}

float WorkflowActions::drawRouteDepth()
{
    // -0.5 to 0.5, never so near 0 that the route would fall silent and count as unfinished.
    constexpr float least = 0.05f;
    const float depth = draw() - 0.5f;
    return depth < 0.0f ? std::min (depth, -least) : std::max (depth, least);
}

// Only whole routes: a slot whose first target routes a source somewhere takes a new depth, and a
// slot without one is left alone, since a depth alone would be half a route. When LFO 1, which
// this section shapes, moves nothing, it gets one whole route in a free slot: source, destination
// and depth, the source last so that the slot sounds only once it is whole.
void WorkflowActions::randomiseRoutes()
{
    auto& tree = processor.apvts;
    const auto destinationOf = [&tree] (int slot, int target) { return choiceIndex (tree, params::modTargetDest (slot, target).id); };
    const auto depthOf = [&tree] (int slot, int target) { return getParameterValue (tree, params::modTargetDepth (slot, target).id); };
    constexpr float silent = 0.0001f;

    int freeSlot = 0;
    for (int slot = 2; slot <= params::numMatrixSlots; ++slot) // the velocity slot of a fresh sound stays
    {
        const int source = choiceIndex (tree, params::modSource (slot).id);
        if (source > 0 && destinationOf (slot, 1) > 0)
        {
            setInUnits (params::modTargetDepth (slot, 1).id, drawRouteDepth());
            continue;
        }
        bool unused = source == 0;
        for (int target = 1; unused && target <= params::numTargets; ++target)
            unused = destinationOf (slot, target) == 0 && std::abs (depthOf (slot, target)) <= silent;
        if (unused && freeSlot == 0)
            freeSlot = slot;
    }

    for (int slot = 1; slot <= params::numMatrixSlots; ++slot)
        if (choiceIndex (tree, params::modSource (slot).id) == dsp::sourceLfo1)
            for (int target = 1; target <= params::numTargets; ++target)
                if (destinationOf (slot, target) > 0 && std::abs (depthOf (slot, target)) > silent)
                    return;
    if (freeSlot == 0)
        return;

    static constexpr int movingDestinations[] { dsp::destCutoff, dsp::destOsc1Dcw, dsp::destPdMorph };
    const int destination = movingDestinations[std::uniform_int_distribution<int> (0, (int) std::size (movingDestinations) - 1) (random)];
    setInUnits (params::modTargetDepth (freeSlot, 1).id, drawRouteDepth());
    setInUnits (params::modTargetDest (freeSlot, 1).id, static_cast<float> (destination));
    setInUnits (params::modSource (freeSlot).id, static_cast<float> (dsp::sourceLfo1));
}

bool WorkflowActions::randomiseSection (const juce::String& section)
{
    static const juce::StringArray parts { "osc", "filter", "drive", "movement" };
    if (section != "full" && ! parts.contains (section))
        return false;
    // As with a morph: the user's sound is the one to randomise, not the one a preview lends.
    processor.endRunningAudition();
    const ScopedUndoStep step (processor.undoSteps);
    if (section == "full")
        for (const auto& part : parts)
            randomiseRows (part);
    else
        randomiseRows (section);
    return true;
}

// A press on the pattern still held waits: its step is taken only when it ends, and would take
// this undo's change into itself. An edit made just before is in the history only once the tree
// flushes it: undo takes it back rather than the step before it, and redo finds the redo steps
// dropped by it. The history is the user's sound's: a preview running gives that sound back
// first, so the step is heard at once.
bool WorkflowActions::undo()
{
    if (processor.patternUndo.isEditOpen())
        return false;
    processor.endRunningAudition();
    processor.undoSteps.recordPendingEdits();
    return stepThroughHistory (false);
}

bool WorkflowActions::redo()
{
    if (processor.patternUndo.isEditOpen())
        return false;
    processor.endRunningAudition();
    processor.undoSteps.recordPendingEdits();
    return stepThroughHistory (true);
}

// A step may change nothing of the user's sound: an edit made on the sound a preview lent (the
// header's gain or tempo while it played) was recorded on that sound's tree, which is gone. One
// press passes over such steps to the next that changes something, instead of doing nothing.
bool WorkflowActions::stepThroughHistory (bool forward)
{
    auto& history = processor.undoManager;
    const SoundValues before (processor);
    while (forward ? history.canRedo() : history.canUndo())
    {
        if (! (forward ? history.redo() : history.undo()))
            return false;
        holdStepValuesExactly();
        if (SoundValues (processor) != before)
            return true;
    }
    return false;
}

void WorkflowActions::holdStepValuesExactly()
{
    // A step puts the tree's values back exactly, but each parameter takes its value through 0..1,
    // which moves some (-8.3 dB, say) by a rounding step; the tree's next flush would record that
    // as a silent step of its own, which the next undo takes back instead and which drops redo.
    quarlow::StoredParameterValues (processor.apvts.state, processor.getParameterIds(), processor.getRawParameterValues())
        .restore (processor.apvts);
}
bool WorkflowActions::canUndo() const { return processor.undoManager.canUndo(); }
bool WorkflowActions::canRedo() const { return processor.undoManager.canRedo(); }

//==============================================================================
juce::File WorkflowActions::userPresetFolder() { return appDataFolder().getChildFile ("User"); }

juce::String WorkflowActions::sanitisePresetFileName (const juce::String& name)
{
    const auto trimmed = name.trim();
    if (trimmed.isEmpty())
        return "preset";
    juce::String stem;
    for (auto p = trimmed.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool kept = isLetterOrDigitOfAnyScript (c) || c == ' ' || c == '-' || c == '.' || c == '_';
        stem += kept ? c : juce::juce_wchar ('_');
    }
    return stem;
}

std::optional<juce::File> WorkflowActions::userPresetFileFor (const juce::String& name)
{
    // "." and ".." name the folder and its parent on every system.
    auto stem = fitFileNameLength (sanitisePresetFileName (name));
    if (stem == "." || stem == "..")
        return std::nullopt;
    // A file whose name starts with a dot is hidden: the file manager and the file chooser would
    // not show the preset.
    if (stem.startsWithChar ('.'))
        stem = "_" + stem.substring (1);
    return userPresetFolder().getChildFile (stem + ".xml");
}

PresetSaveResult WorkflowActions::saveUserPreset (const juce::String& name)
{
    const auto folder = userPresetFolder();
    auto refused = [&] (PresetSaveFailure::Reason reason, juce::File culprit = {}, int systemError = 0)
    {
        return PresetSaveResult { PresetSaveFailure { reason, name, folder, std::move (culprit), systemError } };
    };

    const auto file = userPresetFileFor (name);
    if (! file.has_value())
        return refused (PresetSaveFailure::Reason::nameNotAllowed);
    if (auto folderFailure = ensurePresetFolder (folder, name))
        return { std::move (folderFailure) };
    auto xml = processor.createPresetXml();
    if (xml == nullptr)
        return refused (PresetSaveFailure::Reason::noSound);
    // A name taken from a file in another encoding can hold a code point that is no character:
    // written as it is, it would make the whole file unreadable.
    const auto storedName = xml::storableText (name);
    xml->setAttribute ("displayName", storedName);
    // A description or tags that the sound's own preset file holds as text came through the load
    // without it: taken from that file again, or saving the preset would wipe them.
    const auto source = processor.getPresetSource();
    if (source.startsWith ("user:"))
        if (const auto presetFile = views::readUserPresetFileXml (presets::presetFileForKey (source.substring (5))))
            views::restoreUserPresetMetadata (*xml, *presetFile);

    const auto written = replaceFileText (*file, xml->toString(), "\r\n");
    switch (written.result)
    {
        case settings_file::WriteResult::written: break;
        case settings_file::WriteResult::leftAlone: return refused (PresetSaveFailure::Reason::notAFile, *file);
        case settings_file::WriteResult::notWritable:
            return refused (PresetSaveFailure::Reason::fileNotWritable, settings_file::linkTarget (*file), written.systemError);
        case settings_file::WriteResult::failed:
            return refused (presetSaveReasonFor (written.systemError), settings_file::linkTarget (*file).getParentDirectory(),
                            written.systemError);
    }
    processor.setPresetNameAndSource (storedName, "user:" + file->getFullPathName());
    return {};
}

void WorkflowActions::revealUserPresetFolder()
{
    const auto folder = userPresetFolder();
    if (folder.createDirectory())
        folder.startAsProcess();
}

juce::File WorkflowActions::ensureThemesFolder (const juce::String& templateText)
{
    const auto folder = appDataFolder().getChildFile ("Themes");
    // Whole or not at all: a template cut short by a full disk would be a theme file that no
    // longer reads. A failure is not reported; the folder is usable without it.
    if (! folder.exists() && folder.createDirectory())
        replaceFileText (folder.getChildFile ("custom-theme-template.json"), templateText, "\r\n");
    return folder;
}
} // namespace quarlow::ui
