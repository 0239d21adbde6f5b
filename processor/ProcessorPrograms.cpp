// The factory presets offered to hosts as programs, and the sound every instance starts with.
#include "FactoryPresetFiles.h"
#include "FactoryProgramList.h"
#include "QuarlowAudioProcessor.h"

namespace
{
constexpr const char* initPresetFile = "init_clean.xml";

// Rebuilt for every query from the embedded manifest: program calls are rare and never on
// the audio thread.
std::vector<quarlow::presets::PresetEntry> buildProgramList()
{
    return quarlow::presets::availablePresets (quarlow::presets::Catalogue {});
}
} // namespace

int QuarlowAudioProcessor::getNumPrograms()
{
    return std::max (1, static_cast<int> (buildProgramList().size()));
}

int QuarlowAudioProcessor::getCurrentProgram()
{
    return juce::jlimit (0, getNumPrograms() - 1, currentProgram);
}

const juce::String QuarlowAudioProcessor::getProgramName (int index)
{
    const auto programs = buildProgramList();
    if (programs.empty())
        return "Init";
    if (index < 0 || static_cast<size_t> (index) >= programs.size())
        return {};
    return programs[static_cast<size_t> (index)].displayName;
}

void QuarlowAudioProcessor::setCurrentProgram (int index)
{
    const auto programs = buildProgramList();
    if (programs.empty())
    {
        currentProgram = 0;
        return;
    }

    const int i = juce::jlimit (0, static_cast<int> (programs.size()) - 1, index);
    const auto& program = programs[static_cast<size_t> (i)];
    const auto xml = quarlow::presets::loadFactoryPresetXml (program.xml);
    if (xml == nullptr)
        return;

    // A host's program change replaces the pattern whatever the pattern lock says.
    applyPresetXml (*xml, false);
    setPresetNameAndSource (program.displayName, "factory:" + program.xml);
    currentProgram = i;
}

void QuarlowAudioProcessor::loadInitPreset()
{
    const auto xml = quarlow::presets::loadFactoryPresetXml (initPresetFile);
    if (xml == nullptr)
        return;

    applyPresetXml (*xml, false);
    juce::String name = "init clean";
    const quarlow::presets::Catalogue catalogue;
    if (const auto* entry = catalogue.findByXml (initPresetFile))
        name = entry->displayName;
    setPresetNameAndSource (name, juce::String ("factory:") + initPresetFile);
}
