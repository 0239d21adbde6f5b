// The preset browser's model over the factory catalogue and a thousand user presets written as
// the editor writes them: the first scan, a rescan of unchanged files, a search and a tag filter.
#include "parameters/ParameterTable.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/views/PresetBrowserModel.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int userPresetCount = 1000;

// A folder of user presets, made once per run and removed at exit.
class UserPresetFolder
{
public:
    UserPresetFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow_bench_presets", {}, false))
    {
        folder.createDirectory();
        QuarlowAudioProcessor processor;
        juce::Random rng (7);
        const char* tags[] = { "Bass", "Lead", "Pluck", "Pad", "Sub Bass", "Dark", "Wide", "Acid" };
        for (int i = 0; i < userPresetCount; ++i)
        {
            for (const char* id : { quarlow::params::filterCutoff.id, quarlow::params::drive.id, quarlow::params::osc2Level.id, quarlow::params::modSource (1).id, quarlow::params::modTargetDest (1, 1).id, quarlow::params::modTargetDepth (1, 1).id })
                if (auto* parameter = processor.apvts.getParameter (id))
                    parameter->setValueNotifyingHost (rng.nextFloat());
            auto xml = processor.createPresetXml();
            xml->setAttribute ("displayName", "My preset " + juce::String (i));
            xml->setAttribute ("tags", juce::String (tags[i % 8]) + ", " + tags[(i / 8) % 8]);
            xml->writeTo (folder.getChildFile ("my_preset_" + juce::String (i) + ".xml"));
        }
    }
    ~UserPresetFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

const UserPresetFolder& userPresets()
{
    static const UserPresetFolder presets;
    return presets;
}

const quarlow::presets::Catalogue& catalogue()
{
    static const quarlow::presets::Catalogue factory;
    return factory;
}

void PresetBrowser_FirstScan (benchmark::State& state)
{
    const auto& folder = userPresets().folder;
    for (auto _ : state)
    {
        quarlow::ui::views::PresetBrowserModel model (catalogue(), nullptr, folder);
        model.refreshPresets();
        benchmark::DoNotOptimize (model.results().size());
    }
}

void PresetBrowser_Rescan (benchmark::State& state)
{
    quarlow::ui::views::PresetBrowserModel model (catalogue(), nullptr, userPresets().folder);
    model.refreshPresets();
    for (auto _ : state)
    {
        model.refreshPresets();
        benchmark::DoNotOptimize (model.results().size());
    }
}

void PresetBrowser_Search (benchmark::State& state)
{
    quarlow::ui::views::PresetBrowserModel model (catalogue(), nullptr, userPresets().folder);
    model.refreshPresets();
    model.setSearchText ("warm");
    const char* queries[] = { "b", "ba", "bas", "bass", "lfo1", "my preset 99" };
    int i = 0;
    for (auto _ : state)
    {
        model.setSearchText (queries[i++ % 6]);
        benchmark::DoNotOptimize (model.results().size());
    }
}

void PresetBrowser_TagFilter (benchmark::State& state)
{
    quarlow::ui::views::PresetBrowserModel model (catalogue(), nullptr, userPresets().folder);
    model.refreshPresets();
    model.applyTagFilter ("dark");
    const char* tags[] = { "Sub Bass", "Pluck", "Dark", "reese" };
    int i = 0;
    for (auto _ : state)
    {
        model.applyTagFilter (tags[i++ % 4]);
        benchmark::DoNotOptimize (model.results().size());
    }
}
} // namespace

BENCHMARK (PresetBrowser_FirstScan)->Name ("PresetBrowser/FirstScan")->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (PresetBrowser_Rescan)->Name ("PresetBrowser/Rescan")->Unit (benchmark::kMillisecond);
BENCHMARK (PresetBrowser_Search)->Name ("PresetBrowser/Search")->Unit (benchmark::kMillisecond);
BENCHMARK (PresetBrowser_TagFilter)->Name ("PresetBrowser/TagFilter")->Unit (benchmark::kMillisecond);
