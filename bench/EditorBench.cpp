// The editor window: from createEditor to its first full paint at scale 1, a page switch with the
// paint that follows, a full repaint of each page at scale 1.5 with the software renderer, and the
// processor time an open editor takes while nothing happens (also on the Sound and Perform pages
// with a note held, the audio thread's own time left out). Run under a display for the idle
// figures (scripts/with-display.sh); without one they are skipped.
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/views/WorkspacePages.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <time.h>
#include <thread>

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

// Processor time of the whole program (less what otherCpuSeconds counts: another thread's own time)
// per second of wall time over the given idle stretch, in percent of one core, reported as the
// case's counter.
void measureIdleCpu (benchmark::State& state, double seconds, const std::function<double()>& otherCpuSeconds = [] { return 0.0; })
{
    double percent = 0.0;
    for (auto _ : state)
    {
        const auto cpuStart = std::clock();
        const double otherStart = otherCpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        pumpMessagesFor (seconds);
        const double cpuSeconds = static_cast<double> (std::clock() - cpuStart) / CLOCKS_PER_SEC - (otherCpuSeconds() - otherStart);
        const double wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        percent = 100.0 * cpuSeconds / wallSeconds;
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    // The window's frame rate, on which the editor's animations tick: a display that reports none
    // gets the framework's fallback.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        state.counters["display_hz"] = display->verticalFrequencyHz.value_or (0.0);
}

// False, with the case marked skipped, where no display is set.
bool hasDisplay (benchmark::State& state)
{
    const char* display = std::getenv ("DISPLAY");
    if (display != nullptr && *display != 0)
        return true;
    state.SkipWithError ("needs a display");
    return false;
}

// Puts the pointer in the screen's far corner, away from the window the case opens at the top
// left: an idle editor is one nobody points at (a pointer resting on a control shows its tooltip).
void parkPointerOutsideTheWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    if (const auto* display = desktop.getDisplays().getPrimaryDisplay())
        desktop.setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (2, 2));
}

// An editor of the processor open on the desktop at scale 1 on the page, its first paints done.
std::unique_ptr<juce::AudioProcessorEditor> openOnDesktop (QuarlowAudioProcessor& processor, int page)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    if (auto* quarlowEditor = dynamic_cast<quarlow::ui::Editor*> (editor.get()))
    {
        quarlowEditor->setDisplayScale (1.0f);
        quarlowEditor->showPage (static_cast<quarlow::ui::MainPage> (page));
    }
    parkPointerOutsideTheWindow();
    // Left unmanaged: the virtual display's window manager would maximise a managed window, and
    // the editor would then fill it at another scale than the one measured.
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    pumpMessagesFor (1.0); // settle: first paints, context creation
    return editor;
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
    if (! hasDisplay (state))
        return;
    environment();
    QuarlowAudioProcessor processor;
    auto editor = openOnDesktop (processor, quarlow::ui::pageSound);
    measureIdleCpu (state, 3.0);
    editor->removeFromDesktop();
}
BENCHMARK (EditorIdleOpenCpu)->Unit (benchmark::kMillisecond)->Iterations (1);

// The floor under the figures above: an empty window of the editor's size, open on the desktop
// with nothing to do. The framework alone wakes for it on every display frame.
void EmptyWindowIdleCpu (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;
    environment();
    juce::Component window;
    window.setSize (1368, 904);
    parkPointerOutsideTheWindow();
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    pumpMessagesFor (1.0);
    measureIdleCpu (state, 3.0);
    window.removeFromDesktop();
}
BENCHMARK (EmptyWindowIdleCpu)->Unit (benchmark::kMillisecond)->Iterations (1);

// The same for the Sound page at scale 1 with the init sound, for 10 s: every card and visualiser
// of the page on its own timer, nothing changing but the LFO preview's scroll.
void EditorSoundPageIdleCpu (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;
    environment();
    QuarlowAudioProcessor processor;
    auto editor = openOnDesktop (processor, quarlow::ui::pageSound);

    measureIdleCpu (state, 10.0);
    editor->removeFromDesktop();
}
BENCHMARK (EditorSoundPageIdleCpu)->Unit (benchmark::kMillisecond)->Iterations (1);

// The same on each page in turn (the benchmark's argument: 0 Sound, 1 Perform, 2 Pattern,
// 3 Effects, 4 Matrix), 5 s each: what an editor left open costs when nothing changes, beside
// EmptyWindowIdleCpu, the framework's own share.
void EditorIdlePageCpu (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;
    environment();
    QuarlowAudioProcessor processor;
    auto editor = openOnDesktop (processor, static_cast<int> (state.range (0)));
    measureIdleCpu (state, 5.0);
    editor->removeFromDesktop();
}
BENCHMARK (EditorIdlePageCpu)->Unit (benchmark::kMillisecond)->Iterations (1)->DenseRange (0, 4);

// The processor rendering at a device's pace with one note held from the start, on its own thread,
// which measures its own processor time so that the editor's share can be told apart.
class HeldNoteAudio
{
public:
    explicit HeldNoteAudio (QuarlowAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }
    ~HeldNoteAudio()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }
    double cpuSeconds() const noexcept { return cpu.load(); }

private:
    static double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
        while (running)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            cpu.store (threadCpuSeconds());
            std::this_thread::sleep_for (std::chrono::microseconds (5333)); // 256 samples at 48 kHz
        }
    }

    QuarlowAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<double> cpu { 0.0 };
    std::thread thread;
};

// The editor's own processor time (the program's minus the audio thread's) per second of wall
// time, in percent of one core, while it stands open on the page with a note held.
void idleCpuOnPage (benchmark::State& state, int page)
{
    if (! hasDisplay (state))
        return;
    environment();
    QuarlowAudioProcessor processor;
    HeldNoteAudio audio (processor);
    auto editor = openOnDesktop (processor, page);

    measureIdleCpu (state, 3.0, [&audio] { return audio.cpuSeconds(); });
    editor->removeFromDesktop();
}

void EditorIdleSoundPageNoteHeldCpu (benchmark::State& state)
{
    idleCpuOnPage (state, quarlow::ui::pageSound);
}
BENCHMARK (EditorIdleSoundPageNoteHeldCpu)->Unit (benchmark::kMillisecond)->Iterations (1);

void EditorIdlePerformPageNoteHeldCpu (benchmark::State& state)
{
    idleCpuOnPage (state, quarlow::ui::pagePerform);
}
BENCHMARK (EditorIdlePerformPageNoteHeldCpu)->Unit (benchmark::kMillisecond)->Iterations (1);

// A switch to each page in turn and the full paint at scale 1 that follows it.
void EditorPageSwitchAndPaint (benchmark::State& state)
{
    environment();
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    int page = 0;
    for (auto _ : state)
    {
        page = (page + 1) % quarlow::ui::mainPageCount;
        editor.showPage (static_cast<quarlow::ui::MainPage> (page));
        auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (EditorPageSwitchAndPaint)->Unit (benchmark::kMillisecond)->Iterations (20);

// A full repaint of one page (argument: page number) at scale 1.5 with the software renderer, as a
// window repaints a page it already shows: into the image it keeps, cleared first. The page's first
// paint is timed apart (first_paint_ms): it builds what later paints reuse, and in the first case
// of a run also loads the fonts and glyphs of the whole program.
void EditorFullRepaintAtLargestScale (benchmark::State& state)
{
    environment();
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    editor.setDisplayScale (1.5f);
    editor.showPage (static_cast<quarlow::ui::MainPage> (state.range (0)));
    state.SetLabel (quarlow::ui::views::pageDisplayName (static_cast<quarlow::ui::MainPage> (state.range (0))).toStdString());

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    auto repaint = [&]
    {
        image.clear (image.getBounds());
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    };
    const auto firstStart = juce::Time::getMillisecondCounterHiRes();
    repaint();
    state.counters["first_paint_ms"] = juce::Time::getMillisecondCounterHiRes() - firstStart;

    for (auto _ : state)
        repaint();
    benchmark::DoNotOptimize (image);
}
BENCHMARK (EditorFullRepaintAtLargestScale)->DenseRange (0, quarlow::ui::mainPageCount - 1)->Unit (benchmark::kMillisecond)->Iterations (10);
} // namespace
