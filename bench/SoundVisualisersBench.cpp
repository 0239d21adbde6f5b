// The Sound page's visualisers standing open with nothing to do: each at its own rate (filter
// curve 15 Hz, LFO preview 30 Hz, envelope graph 20 Hz) on the window's frames, as in the editor,
// in a window at scale 1, init sound, 10 s idle. Reported in percent of one core. Run under a display (scripts/with-display.sh).
#include "processor/QuarlowAudioProcessor.h"
#include "parameters/ParameterTable.h"
#include "tessik/widgets/WindowFrameSource.h"
#include "ui/DisplayRefreshRate.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/LfoPreviewStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace juce
{
// Declared by hand because JUCE's public headers leave it out; the signature must match JUCE's own
// for the link to succeed. Passing false makes it wait for a message instead of returning at once.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using namespace quarlow::ui::widgets;

struct VisualiserWindow : juce::Component
{
    explicit VisualiserWindow (QuarlowAudioProcessor& p)
        : filter (p.apvts), drive (p.apvts), lfo (p.apvts), adsr (p.apvts, quarlow::params::ampAttack.id, quarlow::params::ampDecay.id, quarlow::params::ampSustain.id, quarlow::params::ampRelease.id)
    {
        // The list type is spelled out because four different widget types give nothing to deduce.
        // The window doesn't own these children through the list: they are its members.
        for (auto* c : std::initializer_list<juce::Component*> { &filter, &drive, &lfo, &adsr })
            addAndMakeVisible (c);
        filter.setBounds (0, 0, 580, 96);
        drive.setBounds (0, 100, 160, 68);
        lfo.setBounds (200, 100, 280, 96);
        adsr.setGraphOnly (true);
        adsr.setBounds (0, 200, 280, 100);
        setSize (600, 320);
    }

    FilterResponseStrip filter;
    DriveThumbnail drive;
    LfoPreviewStrip lfo;
    AdsrRow adsr;
    // Declared last, so it is built after the four widgets and destroyed before them.
    tessik::widgets::WindowFrameSource frames { *this };
};

void SoundVisualisersIdleCpu (benchmark::State& state)
{
    // Checked before JUCE's GUI starts, so without a display the case is reported as skipped with
    // an error.
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
    {
        state.SkipWithError ("needs a display");
        return;
    }
    // Declared first, so the GUI outlives the processor and the window below.
    juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    quarlow::ui::fillMissingDesktopRefreshRates();
    VisualiserWindow window (processor);
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);

    const auto pumpFor = [] (double seconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        // The empty callback posts a message near the end of the span. Without it an idle queue
        // could keep the dispatch below waiting past the end.
        juce::Timer::callAfterDelay (static_cast<int> (seconds * 1000.0), [] {});
        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    };
    // Lets the work of opening and first painting pass before the idle measurement begins.
    pumpFor (1.0);

    double percent = 0.0;
    for (auto _ : state)
    {
        // std::clock counts CPU time over all the process's threads, and sleeping adds nothing.
        // With 0.2 s of CPU over 10 s of wall time the figure is 2 percent.
        const auto cpuStart = std::clock();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        pumpFor (10.0);
        percent = 100.0 * (static_cast<double> (std::clock() - cpuStart) / CLOCKS_PER_SEC)
                  / ((juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0);
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    window.removeFromDesktop();
}
// The time reported is just the ten-second wait; the counter holds the result.
BENCHMARK (SoundVisualisersIdleCpu)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
