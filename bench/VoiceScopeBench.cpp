// The Perform page's voice scope: one 30 Hz tick plus one paint of a 1320 x 190 scope at scale 1,
// live (a held note, 1536 new samples a tick at 48 kHz) and previewing (nothing held, the wave
// recomputed each tick). core_percent is the share of one core at 30 ticks a second.
#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/VoiceScope.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace
{
using quarlow::ui::widgets::VoiceScope;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

void renderBlocks (QuarlowAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int blocks)
{
    for (int b = 0; b < blocks; ++b)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }
}

void runScope (benchmark::State& state, bool live)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    if (live)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, 0.9f), 0);
    renderBlocks (processor, buffer, midi, 4);

    // The preview is recomputed only while the scope shows on screen.
    juce::Component window;
    VoiceScope scope (processor);
    window.setSize (1320, 190);
    window.addAndMakeVisible (scope);
    scope.setBounds (window.getLocalBounds());
    if (! live)
    {
        const char* display = std::getenv ("DISPLAY");
        if (display == nullptr || *display == 0)
        {
            state.SkipWithError ("needs a display");
            return;
        }
        window.addToDesktop (0);
        window.setVisible (true);
    }

    juce::Image image (juce::Image::ARGB, 1320, 190, true, juce::SoftwareImageType());
    double tickCpu = 0.0, paintCpu = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        renderBlocks (processor, buffer, midi, 3);
        state.ResumeTiming();
        const double start = threadCpuSeconds();
        scope.timerCallback();
        const double ticked = threadCpuSeconds();
        {
            juce::Graphics g (image);
            scope.paintEntireComponent (g, true);
        }
        tickCpu += ticked - start;
        paintCpu += threadCpuSeconds() - ticked;
    }
    const double cpu = tickCpu + paintCpu;
    state.counters["tick_us"] = tickCpu / (double) state.iterations() * 1.0e6;
    state.counters["paint_us"] = paintCpu / (double) state.iterations() * 1.0e6;
    if (live != ! scope.isShowingPreview())
        state.SkipWithError ("the scope was not in the wanted state");
    state.counters["core_percent"] = cpu / (double) state.iterations() * 30.0 * 100.0;
    if (! live)
        window.removeFromDesktop();
}

const bool registered = [] {
    benchmark::RegisterBenchmark ("VoiceScope/live", runScope, true)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("VoiceScope/preview", runScope, false)->Unit (benchmark::kMicrosecond);
    return true;
}();
} // namespace
