// The preset browser's model over the factory catalogue and a thousand user presets written as
// the editor writes them: the first scan, a rescan of unchanged files, a search and a tag filter.
#include "processor/presets/PresetCatalogue.h"
#include "ui/views/PresetBrowserModel.h"
#include "UserPresetFolder.h"

#include <benchmark/benchmark.h>

namespace
{
// The same count is written to disk and searched by every case, so their times are comparable.
constexpr int userPresetCount = 1000;

// The function-local static writes the folder on the first call, whichever case makes it, and
// deletes it at exit. Each case makes that call before its timed loop, so writing a thousand files
// is never counted.
const UserPresetFolder& userPresets()
{
    static const UserPresetFolder presets (
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow_bench_presets", {}, false),
        userPresetCount);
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
        state.PauseTiming();
        // Each call sets a stamp one second further ahead than the last, so rounds that follow
        // closely still see changed files.
        userPresets().restamp(); // none read before, by this case or another
        state.ResumeTiming();
        quarlow::ui::views::PresetBrowserModel model (catalogue(), nullptr, folder);
        model.refreshPresets();
        benchmark::DoNotOptimize (model.results().size());
    }
}

void PresetBrowser_Rescan (benchmark::State& state)
{
    quarlow::ui::views::PresetBrowserModel model (catalogue(), nullptr, userPresets().folder);
    // This untimed refresh reads the files, so the loop measures only a refresh that finds the
    // same stamps.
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
    // Neighbouring queries differ, also where the list wraps, so every call changes the text.
    // Letter case aside, "my preset 99" occurs in 11 user preset names: 99 and 990 to 999.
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
    // Of the thousand user presets 237 are written with "Sub Bass", 237 with "Pluck", 230 with
    // "Dark" and none with "reese".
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
