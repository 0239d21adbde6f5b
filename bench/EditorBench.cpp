// The editor window: from createEditor to its first full paint at scale 1, and the processor
// time an open editor takes while nothing happens. Run under a display for the second
// (scripts/with-display.sh); without one it is skipped.
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The framework and a settings folder of the benchmark's own, for every editor benchmark.
struct EditorBenchEnvironment
{
    EditorBenchEnvironment()
    {
        settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("quarlow-bench-settings", {}, false);
        settingsFolder.createDirectory();
        ::setenv ("TESSIK_SETTINGS_HOME", settingsFolder.getFullPathName().toRawUTF8(), 1);
        juce::initialiseJuce_GUI();
        juce::MessageManager::getInstance();
    }

    juce::File settingsFolder;
};

EditorBenchEnvironment& environment()
{
    static EditorBenchEnvironment instance;
    return instance;
}

// Runs the message loop as an application does: sleeping until the next event (a timer, a
// repaint, a window message), so that the measurement costs nothing of its own.
void pumpMessagesFor (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    juce::Timer::callAfterDelay (static_cast<int> (seconds * 1000.0), [] {});
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// Processor time of the whole program per second of wall time over the given idle stretch, in
// percent of one core, reported as the case's counter.
void measureIdleCpu (benchmark::State& state, double seconds)
{
    double percent = 0.0;
    for (auto _ : state)
    {
        const auto cpuStart = std::clock();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        pumpMessagesFor (seconds);
        const double cpuSeconds = static_cast<double> (std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        percent = 100.0 * cpuSeconds / wallSeconds;
    }
    state.counters["cpu_percent_of_one_core"] = percent;
}

void EditorCreateToFirstPaint (benchmark::State& state)
{
    environment();
    QuarlowAudioProcessor processor;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (EditorCreateToFirstPaint)->Unit (benchmark::kMillisecond)->Iterations (10);

// Processor time of the whole program per second of wall time while an editor stands open on
// the desktop with nothing to do, in percent of one core.
void EditorIdleOpenCpu (benchmark::State& state)
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
    {
        state.SkipWithError ("needs a display");
        return;
    }
    environment();
    QuarlowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);
    pumpMessagesFor (1.0); // settle: first paints, context creation

    measureIdleCpu (state, 3.0);
    editor->removeFromDesktop();
}
BENCHMARK (EditorIdleOpenCpu)->Unit (benchmark::kMillisecond)->Iterations (1);

// The same for the Sound page at scale 1 with the init sound, for 10 s: every card and visualiser
// of the page on its own timer, nothing changing but the LFO preview's scroll.
void EditorSoundPageIdleCpu (benchmark::State& state)
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
    {
        state.SkipWithError ("needs a display");
        return;
    }
    environment();
    QuarlowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    if (auto* quarlowEditor = dynamic_cast<quarlow::ui::Editor*> (editor.get()))
    {
        quarlowEditor->setDisplayScale (1.0f);
        quarlowEditor->showPage (quarlow::ui::pageSound);
    }
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);
    pumpMessagesFor (1.0);

    measureIdleCpu (state, 10.0);
    editor->removeFromDesktop();
}
BENCHMARK (EditorSoundPageIdleCpu)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
