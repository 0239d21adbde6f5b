// The factory presets offered to hosts as programs, and the sound every instance starts with.
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/FactoryProgramList.h"
#include "QuarlowAudioProcessor.h"

namespace
{
constexpr const char* initPresetFile = "init_clean.xml";
} // namespace

int QuarlowAudioProcessor::getNumPrograms()
{
    return std::max (1, static_cast<int> (quarlow::presets::factoryPrograms().size()));
}

int QuarlowAudioProcessor::getCurrentProgram()
{
    return juce::jlimit (0, getNumPrograms() - 1, currentProgram.load());
}

const juce::String QuarlowAudioProcessor::getProgramName (int index)
{
    const auto& programs = quarlow::presets::factoryPrograms();
    if (programs.empty())
        return "Init";
    if (index < 0 || static_cast<size_t> (index) >= programs.size())
        return {};
    return programs[static_cast<size_t> (index)].displayName;
}

void QuarlowAudioProcessor::setCurrentProgram (int index)
{
    const auto& programs = quarlow::presets::factoryPrograms();
    if (programs.empty())
    {
        currentProgram.store (0);
        return;
    }

    const int i = juce::jlimit (0, static_cast<int> (programs.size()) - 1, index);
    const auto& program = programs[static_cast<size_t> (i)];
    const auto xml = quarlow::presets::loadFactoryPresetXml (program.xml);
    if (xml == nullptr)
        return;

    // A host's program change replaces the pattern whatever the pattern lock says.
    applyPresetXml (*xml, false);
    // Set before the sound is named, and named without a notice: the host is not told of the
    // change it made itself.
    currentProgram.store (i);
    storePresetNameAndSource (program.displayName, "factory:" + program.xml);
}

bool QuarlowAudioProcessor::followProgramOfSource (const juce::String& source)
{
    // Only a factory sound is a program; any other sound leaves the host's last one standing, as
    // hosts know no "no program".
    const auto file = source.fromFirstOccurrenceOf ("factory:", false, false);
    if (! source.startsWith ("factory:") || file.isEmpty())
        return false;

    const auto& programs = quarlow::presets::factoryPrograms();
    const auto current = static_cast<size_t> (getCurrentProgram());
    if (current < programs.size() && programs[current].xml == file)
        return false;
    for (size_t i = 0; i < programs.size(); ++i)
        if (programs[i].xml == file)
        {
            currentProgram.store (static_cast<int> (i));
            return true;
        }
    return false;
}

bool QuarlowAudioProcessor::loadInitPreset()
{
    const auto xml = quarlow::presets::loadFactoryPresetXml (initPresetFile);
    // Named only once applied: the name would otherwise claim a sound that is not there.
    if (xml == nullptr || ! applyPresetXml (*xml, false))
        return false;

    // The file loaded, so its entry (if the manifest lists it) is among the available programs.
    juce::String name = "init clean";
    for (const auto& program : quarlow::presets::factoryPrograms())
        if (program.xml == initPresetFile)
        {
            name = program.displayName;
            break;
        }
    setPresetNameAndSource (name, juce::String ("factory:") + initPresetFile);
    return true;
}
