// The settings file grown large: favourites are only ever set false, never removed, so every
// preset once marked stays a key. With 50,000 keys: opening the store and reading what the editor
// and the browser read when the editor opens, a change saved, and a whole editor opened on it
// beside one opened on no settings at all.
#include "processor/presets/PresetCatalogue.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/settings/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int largeSettingsKeyCount = 50000;

// A settings folder whose file holds the editor's keys and favourites up to the key count, made
// once per run and removed at exit.
struct LargeSettingsFolder
{
    LargeSettingsFolder()
    {
        folder.createDirectory();
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
        const char* editorKeys[][2] = { { "displayScale", "1.0" }, { "showTooltips", "1" }, { "themeName", "dark" },
                                        { "appearanceMode", "dark" }, { "appearanceBrightness", "0" },
                                        { "appearanceContrast", "1" }, { "activePage", "1" } };
        for (const auto& key : editorKeys)
            text << "  <VALUE name=\"" << key[0] << "\" val=\"" << key[1] << "\"/>\r\n";
        for (int i = 0; i < largeSettingsKeyCount - 7; ++i)
            text << "  <VALUE name=\"fav_/home/someone/.config/Quarlow/User/Preset number " << i << ".xml\" val=\""
                 << (i % 3 == 0 ? "1" : "0") << "\"/>\r\n";
        text << "</PROPERTIES>\r\n";
        file.replaceWithData (text.getData(), text.getDataSize());
    }
    ~LargeSettingsFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("quarlow-bench-large-settings", {}, false);
    juce::File file = folder.getChildFile ("Quarlow.settings");
};

const LargeSettingsFolder& largeSettings()
{
    static const LargeSettingsFolder folder;
    return folder;
}

// What an opening editor reads: its own keys, then a favourite look-up per factory preset (the
// browser counts and lists them).
double readAsTheEditorOpens (const quarlow::ui::SettingsStore& store, const quarlow::presets::Catalogue& catalogue)
{
    double sum = store.getDoubleValue ("displayScale", 1.0) + (store.getBoolValue ("showTooltips", true) ? 1.0 : 0.0)
                 + store.getValue ("themeName", "dark").length() + store.getValue ("appearanceMode", "dark").length()
                 + store.getDoubleValue ("appearanceBrightness", 0.0) + store.getDoubleValue ("appearanceContrast", 1.0)
                 + store.getIntValue ("activePage", 0) + store.getValue ("themeJson").length();
    for (const auto* entry : catalogue.getAllPresets())
        sum += store.getBoolValue ("fav_" + entry->xml) ? 1.0 : 0.0;
    return sum;
}

void SettingsFile_OpenAndReadWith50000Keys (benchmark::State& state)
{
    const auto& settings = largeSettings();
    const quarlow::presets::Catalogue catalogue;
    for (auto _ : state)
    {
        auto store = std::make_unique<quarlow::ui::SettingsStore> (settings.file);
        benchmark::DoNotOptimize (readAsTheEditorOpens (*store, catalogue));
        // Closing is not opening.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (SettingsFile_OpenAndReadWith50000Keys)->Unit (benchmark::kMillisecond);

void SettingsFile_SaveAChangeWith50000Keys (benchmark::State& state)
{
    quarlow::ui::SettingsStore store (largeSettings().file);
    int page = 0;
    for (auto _ : state)
    {
        store.setValue ("activePage", page = (page + 1) % 5);
        benchmark::DoNotOptimize (store.saveIfNeeded());
    }
}
BENCHMARK (SettingsFile_SaveAChangeWith50000Keys)->Unit (benchmark::kMillisecond);

// The whole editor, settings read and first page stored: over the large file (argument 50000)
// and, for comparison, over none (0).
void SettingsFile_EditorOpens (benchmark::State& state)
{
    const auto& settings = largeSettings();
    const auto empty = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow-bench-no-settings", {}, false);
    juce::initialiseJuce_GUI();
    const char* previous = std::getenv ("TESSIK_SETTINGS_HOME");
    const juce::String saved = previous != nullptr ? juce::String (previous) : juce::String();
    const auto folder = state.range (0) > 0 ? settings.folder : empty;
    ::setenv ("TESSIK_SETTINGS_HOME", folder.getFullPathName().toRawUTF8(), 1);
    QuarlowAudioProcessor processor;
    for (auto _ : state)
    {
        auto editor = std::make_unique<quarlow::ui::Editor> (processor);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        editor.reset();
        empty.deleteRecursively();
        state.ResumeTiming();
    }
    if (previous != nullptr)
        ::setenv ("TESSIK_SETTINGS_HOME", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("TESSIK_SETTINGS_HOME");
}
BENCHMARK (SettingsFile_EditorOpens)->Arg (0)->Arg (largeSettingsKeyCount)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
