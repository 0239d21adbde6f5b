// The editor over a user preset folder of 0 and of 10,000 presets, in a home of the benchmark's
// own: opening it (createEditor to its first full paint, the current sound a user preset from the
// middle of the folder, as a standalone start or a host's editor open finds it), both with every
// file new to the process (first_open) and as a host opens it again (reopen); the time until the
// header's place has filled in (place_ms, a counter, with the frames of the clock's own driver,
// as without a display); one step of the header's arrows through the user list; and one key typed
// in the browser's search.
#include "processor/presets/PresetCatalogue.h"
#include "tessik/widgets/FrameClock.h"
#include "tessik/widgets/PresetNavigator.h"
#include "ui/Editor.h"
#include "ui/Header.h"
#include "ui/views/PresetBrowserModel.h"
#include "UserPresetFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// A home whose user preset folder holds count presets, and a settings folder of its own.
class BenchHome
{
public:
    explicit BenchHome (int count)
        : home (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow-bench-home", {}, false)),
          presets (home.getChildFile (".config/Quarlow/User"), count),
          presetCount (count)
    {
        home.getChildFile ("settings").createDirectory();
    }
    ~BenchHome() { home.deleteRecursively(); }

    // HOME and TESSIK_SETTINGS_HOME name this home (the user preset folder lies below HOME).
    void enter() const
    {
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("TESSIK_SETTINGS_HOME", home.getChildFile ("settings").getFullPathName().toRawUTF8(), 1);
    }

    // A user preset of the folder's middle; with an empty folder, one that is not there.
    juce::File middlePreset() const { return presets.fileOf (presetCount / 2); }

    const juce::File home;
    const UserPresetFolder presets;
    const int presetCount;
};

const BenchHome& homeWith (int count)
{
    static std::map<int, std::unique_ptr<BenchHome>> homes;
    auto& home = homes[count];
    if (home == nullptr)
    {
        juce::initialiseJuce_GUI();
        juce::MessageManager::getInstance();
        home = std::make_unique<BenchHome> (count);
    }
    home->enter();
    return *home;
}

// Runs the message loop until the header shows the user preset's place, at most ten minutes.
void pumpUntilPlaceShown (quarlow::ui::Editor& editor)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 600000.0;
    auto& navigator = editor.getHeader().getNavigator();
    // "USER 5001 / 10000", not "USER" or "USER READING 42%"
    const auto placeShown = [&navigator]
    {
        const auto place = navigator.counterText().fromFirstOccurrenceOf ("USER ", false, false);
        return place.isNotEmpty() && place.containsOnly ("0123456789 /");
    };
    while (! placeShown() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::dispatchNextMessageOnSystemQueue (false);
}

void openEditor (benchmark::State& state, bool firstOpen)
{
    const auto& home = homeWith (static_cast<int> (state.range (0)));
    QuarlowAudioProcessor processor;
    processor.setPresetNameAndSource ("My preset", "user:" + home.middlePreset().getFullPathName());
    double placeMs = 0.0;
    for (auto _ : state)
    {
        if (firstOpen)
        {
            state.PauseTiming();
            home.presets.restamp();
            state.ResumeTiming();
        }
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image);

        state.PauseTiming();
        // Without presets the sound has no place to fill in.
        if (auto* quarlowEditor = dynamic_cast<quarlow::ui::Editor*> (editor.get()); quarlowEditor != nullptr && home.presetCount > 0)
            pumpUntilPlaceShown (*quarlowEditor);
        placeMs = juce::Time::getMillisecondCounterHiRes() - start;
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["place_ms"] = placeMs;
}

// Runs the message loop while more of the clock's timers run than idle (a press's follow-up work),
// at most ten minutes; returns the time spent handling messages, not waiting for them, and raises
// longestMs to the longest single message.
double busyMsWhileTimersRunAbove (int idleTimers, double& longestMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 600000.0;
    double busyMs = 0.0;
    while (tessik::widgets::FrameClock::shared().runningTimerCount() > idleTimers
           && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (juce::dispatchNextMessageOnSystemQueue (true))
        {
            const auto spent = juce::Time::getMillisecondCounterHiRes() - start;
            busyMs += spent;
            longestMs = std::max (longestMs, spent);
        }
        else
            juce::Thread::sleep (1);
    }
    return busyMs;
}

void EditorOpenWithUserPresets (benchmark::State& state) { openEditor (state, true); }
void EditorReopenWithUserPresets (benchmark::State& state) { openEditor (state, false); }

// One press of the header's arrow while the sound is a user preset of the folder's middle, once
// the header has its place: the step, the load and the header shown again (alternately next and
// previous, so the sound stays in the middle). What the press leaves for the frames after it
// (a scan of the folder in slices) is the counter after_ms, the message thread's busy time until
// it ends, with after_longest_ms its longest single message.
void HeaderArrowStepWithUserPresets (benchmark::State& state)
{
    const auto& home = homeWith (static_cast<int> (state.range (0)));
    QuarlowAudioProcessor processor;
    processor.setPresetNameAndSource ("My preset", "user:" + home.middlePreset().getFullPathName());
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* quarlowEditor = dynamic_cast<quarlow::ui::Editor*> (editor.get());
    if (quarlowEditor == nullptr)
    {
        state.SkipWithError ("no editor");
        return;
    }
    pumpUntilPlaceShown (*quarlowEditor);
    auto& header = quarlowEditor->getHeader();
    const int idleTimers = tessik::widgets::FrameClock::shared().runningTimerCount();

    double afterMs = 0.0, longestMs = 0.0;
    int presses = 0;
    for (auto _ : state)
    {
        if (presses++ % 2 == 0)
            header.onNext();
        else
            header.onPrevious();

        state.PauseTiming();
        afterMs += busyMsWhileTimersRunAbove (idleTimers, longestMs);
        state.ResumeTiming();
    }
    state.counters["after_ms"] = presses > 0 ? afterMs / presses : 0.0;
    state.counters["after_longest_ms"] = longestMs;
    state.counters["place"] = (double) header.getNavigator().counterText().fromLastOccurrenceOf ("USER ", false, false).getIntValue();
}

// One key typed in the browser's search field over all presets (the ALL list): the model's
// filtering, which the list then shows. The first key builds the factory presets' search records
// once per browser; it is timed apart (first_key_ms).
void BrowserSearchKeyWithUserPresets (benchmark::State& state)
{
    const auto& home = homeWith (static_cast<int> (state.range (0)));
    static const quarlow::presets::Catalogue catalogue;
    quarlow::ui::views::PresetBrowserModel model (catalogue, nullptr, home.presets.folder);
    model.refreshPresets();
    const auto firstStart = juce::Time::getMillisecondCounterHiRes();
    model.setSearchText ("m");
    state.counters["first_key_ms"] = juce::Time::getMillisecondCounterHiRes() - firstStart;

    const char* typed[] = { "m", "my", "my ", "my p", "my pr", "my pre", "my pres", "my prese", "my preset", "my preset 5",
                            "my preset 50", "my preset 500", "w", "wa", "war", "warm", "d", "da", "dar", "dark" };
    size_t i = 0;
    for (auto _ : state)
    {
        model.setSearchText (typed[i++ % std::size (typed)]);
        benchmark::DoNotOptimize (model.results().size());
    }
}
} // namespace

BENCHMARK (EditorOpenWithUserPresets)->Arg (0)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (EditorReopenWithUserPresets)->Arg (0)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (HeaderArrowStepWithUserPresets)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (21);
BENCHMARK (BrowserSearchKeyWithUserPresets)->Arg (0)->Arg (10000)->Unit (benchmark::kMillisecond);
